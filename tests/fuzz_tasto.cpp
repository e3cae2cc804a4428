// La grammatica dei tasti sotto libFuzzer, su un orologio finto. Non solo
// niente crash: controlla le proprietà che lo studente vede.
//  - K tasti ben formati, più di attesa_seguito_ms l'uno dall'altro (lo
//    stesso tasto di nuovo, oltre ogni finestra delle ripetizioni), sono K
//    tasti;
//  - nessun byte dopo un silenzio oltre il limite si unisce al tasto prima:
//    contare l'ingresso intero o i suoi pezzi tra i silenzi dà lo stesso;
//  - ogni tasto letto consuma almeno un byte, e false vuol dire ingresso finito.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sorgente_finta.h"
#include "tasto.h"

namespace {

// I silenzi tra un byte e l'altro: intorno a ogni soglia della grammatica.
const long long silenzi[] = {0,
                             0,
                             attesa_fila_ms - 1,
                             1,
                             attesa_coda_ms - 1,
                             attesa_coda_ms + 1,
                             33,
                             attesa_ripetizione_ms - 1,
                             attesa_ripetizione_ms + 1,
                             attesa_seguito_ms - 1,
                             attesa_seguito_ms,
                             attesa_seguito_ms + 1,
                             attesa_fila_ms + 1,
                             attesa_incollato_ms - 1,
                             attesa_incollato_ms + 1,
                             3000};

// Tasti ben formati come li mandano i terminali.
const char *const ben_formati[] = {
    "a",
    "\r",
    "\x1b",
    "\033a",
    "\x1b[A",
    "\x1b\x1b[A",
    "\x1bOP",
    "\x1bO2P",
    "\x1b[15;2~",
    "\x1b[[A",
    "\x1b[M",
    "\x1b[7$",
    "\x1b[7^",
    "\x1b[97;5u",
    "\x1b[27;5;97~",
    "\x1b[<0;12;5M",
    "\x1b]11;rgb:0000/0000/0000\x07",
    "\x1bP1$r0m\x1b\\",
    "\xc3\xa8",
    "\xe2\x82\xac",
    "\xf0\x9f\x98\x80",
    "\x1b[200~a\x1b[Ab\r\x1b[201~",
};

void fallisci()
{
    std::abort();
}

// Legge tutto; controlla i byte consumati da ogni tasto. Dà quanti tasti.
int conta(sorgente_finta &sorgente, bool utf8)
{
    lettore_tasti lettore(sorgente, utf8);
    int tasti = 0;
    bool ultimo_senza_byte_nuovi = false;
    for (;;) {
        const std::size_t prima = sorgente.letti();
        if (!lettore.leggi_tasto()) {
            if (sorgente.letti() != sorgente.quanti())
                fallisci();
            return tasti;
        }
        // Un tasto può cominciare dal byte che il tasto prima ha restituito,
        // senza leggerne di nuovi; due di fila no.
        const bool senza_byte_nuovi = sorgente.letti() == prima;
        if (senza_byte_nuovi && (ultimo_senza_byte_nuovi || tasti == 0))
            fallisci();
        ultimo_senza_byte_nuovi = senza_byte_nuovi;
        ++tasti;
    }
}

struct byte_a_tempo {
    long long dopo_ms;
    unsigned char byte;
};

int conta(const std::vector<byte_a_tempo> &ingresso, bool utf8)
{
    sorgente_finta sorgente;
    for (const auto &b : ingresso)
        sorgente.aggiungi(b.dopo_ms, b.byte);
    return conta(sorgente, utf8);
}

// Byte qualunque con silenzi qualunque: l'ingresso intero dà tanti tasti
// quanti i suoi pezzi tra un silenzio oltre il limite e l'altro.
void byte_qualunque(const std::uint8_t *dati, std::size_t quanti, bool utf8)
{
    std::vector<byte_a_tempo> ingresso;
    std::string testo;
    for (std::size_t i = 0; i + 1 < quanti; i += 2) {
        ingresso.push_back({silenzi[dati[i] & 15], dati[i + 1]});
        testo += static_cast<char>(dati[i + 1]);
    }
    // Oltre il limite nessun byte si unisce al tasto prima, e nessuna copia
    // è più una ripetizione né conta nella fila delle copie (la più lunga è
    // l'attesa della prima ripetizione).
    const long long limite =
        testo.find("\x1b[200~") == std::string::npos
            ? std::max<long long>(attesa_seguito_ms, attesa_prima_ripetizione_ms)
            : std::max<long long>(attesa_incollato_ms, attesa_prima_ripetizione_ms);
    int nei_pezzi = 0;
    std::vector<byte_a_tempo> pezzo;
    for (const auto &b : ingresso) {
        if (b.dopo_ms > limite && !pezzo.empty()) {
            nei_pezzi += conta(pezzo, utf8);
            pezzo.clear();
        }
        pezzo.push_back(b);
    }
    nei_pezzi += conta(pezzo, utf8);
    if (conta(ingresso, utf8) != nei_pezzi)
        fallisci();
}

// K tasti ben formati, ognuno oltre il limite dal precedente: K tasti.
void tasti_ben_formati(const std::uint8_t *dati, std::size_t quanti, bool utf8)
{
    const std::size_t tipi = sizeof ben_formati / sizeof ben_formati[0];
    std::vector<byte_a_tempo> ingresso;
    std::string precedente;
    int attesi = 0;
    for (std::size_t i = 0; i < quanti; ++i) {
        const std::string tasto = ben_formati[dati[i] % tipi];
        // In Latin-1 le lettere UTF-8 sono più tasti: lì si provano solo gli altri.
        if (!utf8 && static_cast<unsigned char>(tasto[0]) >= 0x80)
            continue;
        // Lo stesso tasto di nuovo: oltre ogni finestra delle ripetizioni,
        // o sarebbe una ripetizione lenta.
        const long long dopo =
            (tasto == precedente ? attesa_fila_ms : attesa_seguito_ms) + 1 + (dati[i] >> 5) * 300;
        precedente = tasto;
        for (std::size_t j = 0; j < tasto.size(); ++j)
            ingresso.push_back({j == 0 ? dopo : 0, static_cast<unsigned char>(tasto[j])});
        ++attesi;
    }
    if (conta(ingresso, utf8) != attesi)
        fallisci();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t quanti)
{
    if (quanti == 0)
        return 0;
    const bool utf8 = (dati[0] & 1) == 0;
    if (dati[0] & 2)
        tasti_ben_formati(dati + 1, quanti - 1, utf8);
    else
        byte_qualunque(dati + 1, quanti - 1, utf8);
    return 0;
}
