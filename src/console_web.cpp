// Console nel browser (Emscripten). Il programma gira in un Worker
// (web/lavoratore.js), il terminale è xterm.js, nella pagina: "cls" lo
// pulisce e "pause" aspetta un tasto, che la pagina conta, senza girare a
// vuoto (Asyncify); std::cin legge una riga scritta sul terminale. Il resto
// sta in web/lezione.js.
//
// A ogni pausa la pagina riceve anche la fotografia del programma: i punti
// eseguiti da quella prima, ogni chiamata con le sue variabili, lo heap, e
// la memoria vera: la vista per la classe disegna quella, non le frasi
// della lezione.
#include <emscripten.h>
#include <emscripten/stack.h>
#include <stdio_ext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <streambuf>
#include <string>
#include <typeinfo>

#include "console_piattaforma.h"
#include "registro_web.h"

namespace {

// Pulisce lo schermo e porta il cursore in alto a sinistra.
EM_JS(void, pulisci_terminale, (), { Module.puntatori.pulisci(); });

// Aspetta il prossimo tasto; quelli premuti prima sono già in coda.
EM_ASYNC_JS(void, aspetta_tasto, (), { await Module.puntatori.tasto(); });

// La fotografia del programma, in una fila di interi (la legge
// web/lavoratore.js, che ne copia anche la memoria).
EM_JS(void, manda_fotografia, (const std::uint32_t *dati, int quanti),
      { Module.puntatori.fotografia(dati, quanti); });

// Dove e come è il programma mentre calcola, ogni tanto: se lo si ferma
// con Ferma, la pagina mostra questo.
EM_JS(void, manda_punto, (const std::uint32_t *dati, int quanti, int riga),
      { Module.puntatori.punto(dati, quanti, riga); });

// Un'eccezione lanciata (con la memoria di quel momento, prima che si
// disfino le chiamate), presa, rilanciata: se nessuno la prende, la pagina
// dice questa.
EM_JS(void, manda_lancio, (const char *perche, int riga, const std::uint32_t *dati, int quanti),
      { Module.puntatori.lanciata(UTF8ToString(perche), riga, dati, quanti); });
EM_JS(void, eccezione_presa, (), { Module.puntatori.presa(); });
EM_JS(void, eccezione_lasciata, (), { Module.puntatori.lasciata(); });
EM_JS(void, eccezione_rilanciata, (int riga, const std::uint32_t *dati, int quanti),
      { Module.puntatori.rilanciata(riga, dati, quanti); });

EM_JS(void, lezione_finita, (), { Module.puntatori.finita(); });

// Il testo scritto e non ancora mandato alla pagina, se aspetta da un poco.
EM_JS(void, manda_testo_fermo, (), { Module.puntatori.ogni_tanto(); });

// Dove il programma tiene la riga di main che sta eseguendo: se si ferma
// (una divisione per zero, un abort) la pagina dice dove.
EM_JS(void, segna_dove_riga, (const int *dove), { Module.puntatori.riga_in(dove); });

// Dove il programma tiene l'ultima chiamata della lezione: se si ferma, la
// fotografia finale si fa più in basso sulla pila, senza scriverci sopra.
EM_JS(void, segna_dove_cima, (puntatori_cornice *const *dove), { Module.puntatori.cima_in(dove); });

// Un controllo sulle dereferenziazioni della lezione è fallito: il
// programma si ferma, come in un terminale per il segnale.
EM_JS(void, ferma_per_guasto, (const char *perche, int riga),
      { Module.puntatori.guasto(UTF8ToString(perche), riga); });

// Fino a quanti byte di una riga scritta sul terminale (a capo compreso).
EM_ASYNC_JS(int, leggi_dal_terminale, (char *dove, int quanti),
            { return await Module.puntatori.leggi(dove, quanti); });

// Una riga intera scritta sul terminale, a capo compreso; vuota se non ne
// arrivano più.
std::string riga_dal_terminale()
{
    std::string riga;
    char pezzo[256];
    int letti = 0;
    do {
        letti = leggi_dal_terminale(pezzo, sizeof pezzo);
        if (letti > 0)
            riga.append(pezzo, static_cast<std::size_t>(letti));
    } while (letti > 0 && pezzo[letti - 1] != '\n');
    return riga;
}

// std::cin legge dal terminale della pagina le righe che la lezione ha
// chiesto prima di leggere (puntatori_leggendo): mentre la libreria legge,
// non si può aspettare lo studente (Asyncify non attraversa la libreria).
class ingresso_terminale : public std::streambuf {
  public:
    // Manca quel che serve: un byte qualunque, o uno che non sia uno spazio
    // (cin >> n salta gli spazi e gli a capo, e ne vuole di più).
    bool manca(bool parola) const
    {
        if (!parola)
            return gptr() == egptr();
        return std::all_of(gptr(), egptr(),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    }

    // Una riga intera in più, dal terminale, dopo quel che resta da
    // leggere; false se non ne arrivano più.
    bool aggiungi_riga()
    {
        std::string testo(gptr(), egptr());
        testo += riga_dal_terminale();
        const bool aggiunta = testo.size() > static_cast<std::size_t>(egptr() - gptr());
        righe = std::move(testo);
        setg(righe.data(), righe.data(), righe.data() + righe.size());
        return aggiunta;
    }

  protected:
    int_type underflow() override
    {
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

  private:
    std::string righe;
};

// L'eccezione presa va di nuovo (throw;, o fuori da una funzione
// noexcept): da questa riga, con la memoria di adesso.
void rilanciata_adesso()
{
    const auto f = puntatori_fotografia();
    eccezione_rilanciata(puntatori_riga_corrente, f.data(), static_cast<int>(f.size()));
}

// Prima di main, dopo che std::cin c'è.
struct preparazione {
    std::ios_base::Init flussi;
    ingresso_terminale ingresso;
    preparazione()
    {
        // Nel terminale: "terminate called ...", e il programma abortisce.
        std::set_terminate([] {
            // Un'eccezione che esce da una funzione noexcept: la pagina dice lei.
            if (std::current_exception() != nullptr) {
                rilanciata_adesso();
                __builtin_trap();
            }
            ferma_per_guasto("ha chiamato std::terminate()", puntatori_riga_corrente);
            __builtin_trap();
        });
        segna_dove_riga(&puntatori_riga_corrente);
        segna_dove_cima(&puntatori_in_cima);
        std::cin.rdbuf(&ingresso);
    }
};
preparazione preparata;

} // namespace

unsigned puntatori_pause = 0;
unsigned puntatori_pausa_dopo = 1;
int puntatori_riga_corrente = 0;
// Circa un millesimo di secondo di istruzioni della lezione.
const unsigned istruzioni_tra_due_sguardi = 1u << 17;
unsigned puntatori_conto = istruzioni_tra_due_sguardi;
puntatori_cornice *puntatori_in_cima = nullptr;

namespace {

EM_JS(double, orologio_vero, (), { return Module.puntatori.ora(); });
EM_JS(void, passo_rifatto, (double passo, int riga, const std::uint32_t *dati, int quanti),
      { Module.puntatori.passo_rifatto(passo, riga, dati, quanti); });
EM_JS(void, rifatto, (), { Module.puntatori.rifatto(); });

void punto_adesso()
{
    const auto f = puntatori_fotografia();
    manda_punto(f.data(), static_cast<int>(f.size()), puntatori_riga_corrente);
}

// I passi (ogni punto che gira è uno) si contano a gruppi, con il conto
// alla rovescia che c'è già: la lezione non paga un'istruzione in più.
// passi_contati: quelli fino al gruppo di adesso; carica: quanti ne ha.
unsigned long long passi_contati = 0;
unsigned carica = istruzioni_tra_due_sguardi;

// Rifacendo la lezione per mostrarne i passi (web/lavoratore.js): com'era
// il programma dopo ognuno dei passi da primo_cercato a ultimo_cercato.
// Il dopo di un passo si vede quando il seguente sta per girare: la sua
// riga e il suo segno fra i punti eseguiti si tolgono per la fotografia;
// il punto di ogni chiamata no, perché dice già dove è arrivata (da lì le
// variabili dichiarate dal passo sono vive).
bool rifacendo = false;
unsigned long long primo_cercato = 0;
unsigned long long ultimo_cercato = 0;
struct annotazioni {
    bool note = false;
    int riga = 0;
    // Nella memoria dei registri, non in quella della lezione.
    puntatori_fila siti;
};
annotazioni del_passo_prima;

void ricarica(unsigned long long prossimo)
{
    const unsigned long long fra = prossimo > passi_contati ? prossimo - passi_contati : 1;
    carica = static_cast<unsigned>(std::min<unsigned long long>(fra, istruzioni_tra_due_sguardi));
    puntatori_conto = carica;
}

unsigned long long passi_fatti()
{
    return passi_contati + carica - puntatori_conto;
}

// Il passo n sta per girare (le sue annotazioni sono già scritte).
void rifacendo_al_passo(unsigned long long n)
{
    const unsigned long long primo_da_vedere = primo_cercato == 0 ? 1 : primo_cercato;
    if (n < primo_da_vedere) {
        ricarica(primo_da_vedere);
        return;
    }
    auto &prima = del_passo_prima;
    if (n > primo_cercato) {
        const int riga = puntatori_riga_corrente;
        const std::uint32_t sito = puntatori_in_cima != nullptr ? puntatori_in_cima->sito : ~0u;
        const bool sito_noto = sito < puntatori_quanti_siti && prima.note;
        const unsigned segnato = sito_noto ? puntatori_siti[sito] : 0;
        if (sito_noto)
            puntatori_siti[sito] = prima.siti[sito];
        puntatori_riga_corrente = prima.riga;
        const auto f = puntatori_fotografia();
        passo_rifatto(static_cast<double>(n - 1), prima.riga, f.data(), static_cast<int>(f.size()));
        if (sito_noto)
            puntatori_siti[sito] = segnato;
        puntatori_riga_corrente = riga;
        if (n > ultimo_cercato)
            rifatto();
    }
    prima.note = true;
    prima.riga = puntatori_riga_corrente;
    prima.siti.assign(puntatori_siti, puntatori_siti + puntatori_quanti_siti);
    ricarica(n + 1);
}

} // namespace

void puntatori_ogni_tanto() noexcept
{
    passi_contati += carica;
    if (rifacendo) {
        rifacendo_al_passo(passi_contati);
        return;
    }
    carica = istruzioni_tra_due_sguardi;
    puntatori_conto = carica;
    manda_testo_fermo();
    // Un quinto di secondo fra un punto e l'altro: Ferma mostra com'era il
    // programma al più un quarto di secondo prima. L'orologio è quello vero,
    // non quello che la lezione legge (e che rifacendola si ripete).
    static double ultimo_punto = 0;
    const double adesso = orologio_vero();
    if (adesso - ultimo_punto >= 200) {
        ultimo_punto = adesso;
        punto_adesso();
    }
}

// Quanti passi ha fatto la lezione fin qui (la pagina lo chiede alle pause).
extern "C" EMSCRIPTEN_KEEPALIVE double puntatori_passi_fatti()
{
    return static_cast<double>(passi_fatti());
}

// Prima di main (e dopo i costruttori delle globali), rifacendo la lezione:
// i passi da mostrare (primo 0: com'era prima del primo).
extern "C" EMSCRIPTEN_KEEPALIVE void puntatori_rifai(double primo, double ultimo)
{
    rifacendo = true;
    // I passi già fatti prima di main (i costruttori delle globali).
    passi_contati = passi_fatti();
    primo_cercato = static_cast<unsigned long long>(primo);
    ultimo_cercato = static_cast<unsigned long long>(ultimo);
    ricarica(primo_cercato == 0 ? 1 : primo_cercato);
}

// Rifacendo, a una pausa, a una lettura o alla fine: com'è adesso è il dopo
// dell'ultimo passo fatto, senza annotazioni da togliere.
extern "C" EMSCRIPTEN_KEEPALIVE void puntatori_passo_qui()
{
    const auto f = puntatori_fotografia();
    passo_rifatto(static_cast<double>(passi_fatti()), puntatori_riga_corrente, f.data(),
                  static_cast<int>(f.size()));
}

std::istream &puntatori_leggendo(std::istream &flusso, bool parola) noexcept
{
    if (flusso.rdbuf() == &preparata.ingresso && flusso.good()) {
        // La domanda si vede prima che lo studente risponda.
        if (flusso.tie() != nullptr)
            flusso.tie()->flush();
        std::fflush(stdout);
        // Ferma, mentre lo studente non risponde, mostra questo momento.
        if (preparata.ingresso.manca(parola))
            punto_adesso();
        while (preparata.ingresso.manca(parola) && preparata.ingresso.aggiungi_riga()) {
        }
    }
    return flusso;
}

namespace {

// Le righe date allo standard input della lezione (la pagina le tiene
// finché la libreria di C non le legge): quante ce ne sono ancora.
EM_JS(void, metti_nello_standard_input, (const char *testo, int quanti),
      { Module.puntatori.metti_in_ingresso(HEAPU8.slice(testo, testo + quanti)); });
EM_JS(int, ancora_nello_standard_input, (), { return Module.puntatori.ancora_in_ingresso(); });

std::string dato_allo_standard_input;

// Basta quel che c'è da leggere per la lettura che viene?
bool basta(const std::string &testo, int quante)
{
    if (quante == 0)
        return !testo.empty();
    if (quante < 0)
        return testo.find('\n') != std::string::npos;
    // scanf("%d %d"): una parola per conversione.
    int parole = 0;
    bool dentro = false;
    for (const char c : testo) {
        const bool spazio = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!spazio && !dentro)
            ++parole;
        dentro = !spazio;
    }
    return parole >= quante;
}

} // namespace

void puntatori_leggendo_c(int quante) noexcept
{
    // La domanda si vede prima che lo studente risponda.
    std::cout.flush();
    std::fflush(stdout);
    // Una lettura finita sulla fine dell'input non vieta le prossime.
    std::clearerr(stdin);
    std::size_t nel_buffer = 0;
    const char *letto = __freadptr(stdin, &nel_buffer);
    std::string c_e(letto != nullptr ? letto : "", letto != nullptr ? nel_buffer : 0);
    // Le righe date e non ancora lette stanno in fondo a quelle date.
    auto &dato = dato_allo_standard_input;
    const auto ancora = static_cast<std::size_t>(ancora_nello_standard_input());
    dato.erase(0, dato.size() - std::min(ancora, dato.size()));
    c_e += dato;
    if (basta(c_e, quante))
        return;
    punto_adesso();
    while (!basta(c_e, quante)) {
        const std::string riga = riga_dal_terminale();
        if (riga.empty())
            return;
        metti_nello_standard_input(riga.data(), static_cast<int>(riga.size()));
        dato += riga;
        c_e += riga;
    }
}

void puntatori_ferma(const char *perche, int riga) noexcept
{
    ferma_per_guasto(perche, riga);
    __builtin_trap();
}

puntatori_guasto_visto puntatori_ultimo_nullo = {nullptr, nullptr, 0};
puntatori_guasto_visto puntatori_ultimo_zero = {nullptr, nullptr, 0};

namespace {

char con_le_parole[400];

// Come lo direbbe l'insegnante: «*p = 5» scrive attraverso p, che è nullo;
// «q = a / b» divide per b, che vale 0. Solo se alla riga del guasto la
// lezione ha appena visto quel nullo o quello zero; se no, come lo dice il
// compilatore.
const char *con_le_parole_della_lezione(const puntatori_guasto_visto &visto, int riga,
                                        const char *verbo, const char *che, const char *altrimenti)
{
    if (visto.istruzione == nullptr || visto.riga != riga)
        return altrimenti;
    std::snprintf(con_le_parole, sizeof con_le_parole, "«%s» %s %s, che %s", visto.istruzione,
                  verbo, visto.nome, che);
    return con_le_parole;
}

const char *const nullo_e_segmentazione = "è nullo (errore di segmentazione)";

} // namespace

void puntatori_guasto(int tipo, int riga) noexcept
{
    ferma_per_guasto(tipo == 1
                         ? con_le_parole_della_lezione(
                               puntatori_ultimo_nullo, riga, "usa", nullo_e_segmentazione,
                               "un accesso attraverso un puntatore nullo (errore di segmentazione)")
                         : "un accesso a memoria che non esiste (errore di segmentazione)",
                     riga);
    // ferma_per_guasto non torna: lancia, e il programma si ferma.
    __builtin_trap();
}

// I controlli che il compilatore mette su ogni dereferenziazione e su ogni
// divisione del file della lezione, in ogni sua funzione
// (-fsanitize=null,integer-divide-by-zero, cmake/web.cmake): chiamano
// queste funzioni, con il file, la riga e la colonna. Sono le nostre, non la
// libreria dei sanitizzatori: il programma si ferma come nel terminale.
namespace {

struct posizione_nel_sorgente {
    const char *file;
    std::uint32_t riga;
    std::uint32_t colonna;
};

struct uso_di_un_puntatore {
    posizione_nel_sorgente dove;
    const void *tipo;
    unsigned char allineamento;
    unsigned char come;
};

struct divisione {
    posizione_nel_sorgente dove;
    const void *tipo;
};

// La riga da dire: quella del compilatore nella lezione; in una sua
// intestazione, la riga che la pagina mostra per l'istruzione che gira.
int riga_del_guasto(const posizione_nel_sorgente &dove)
{
    if (puntatori_file_lezione != nullptr && dove.file != nullptr &&
        std::strcmp(dove.file, puntatori_file_lezione) != 0)
        return puntatori_riga_corrente;
    return static_cast<int>(dove.riga);
}

} // namespace

extern "C" [[noreturn]] void __ubsan_handle_type_mismatch_v1_abort(uso_di_un_puntatore *dati,
                                                                   std::uintptr_t)
{
    // Come il compilatore dice l'uso: lettura, scrittura, riferimento, campo,
    // metodo.
    static const char *const usi[] = {
        "una lettura attraverso un puntatore nullo (errore di segmentazione)",
        "una scrittura attraverso un puntatore nullo (errore di segmentazione)",
        "un riferimento a un puntatore nullo (errore di segmentazione)",
        "un campo usato attraverso un puntatore nullo (errore di segmentazione)",
        "un metodo chiamato attraverso un puntatore nullo (errore di segmentazione)",
    };
    static const char *const verbi[] = {"legge attraverso", "scrive attraverso",
                                        "prende un riferimento attraverso",
                                        "usa un campo attraverso", "chiama un metodo attraverso"};
    const char *perche = dati->come < 5
                             ? usi[dati->come]
                             : "un accesso attraverso un puntatore nullo (errore di segmentazione)";
    const int riga = riga_del_guasto(dati->dove);
    ferma_per_guasto(con_le_parole_della_lezione(puntatori_ultimo_nullo, riga,
                                                 dati->come < 5 ? verbi[dati->come] : "usa",
                                                 nullo_e_segmentazione, perche),
                     riga);
    __builtin_trap();
}

extern "C" [[noreturn]] void __ubsan_handle_divrem_overflow_abort(divisione *dati, std::uintptr_t,
                                                                  std::uintptr_t divisore)
{
    const int riga = riga_del_guasto(dati->dove);
    ferma_per_guasto(divisore == 0
                         ? con_le_parole_della_lezione(puntatori_ultimo_zero, riga, "divide per",
                                                       "vale 0 (una divisione intera per zero)",
                                                       "una divisione intera per zero")
                         : "una divisione intera fuori dai limiti del tipo",
                     riga);
    __builtin_trap();
}

// Le eccezioni, lanciate dalla lezione o dalla libreria (vector::at): chi
// costruisce il programma fa passare di qui ogni throw, l'inizio e la fine
// di ogni catch e ogni throw; (cmake/web.cmake, --wrap).
extern "C" {
bool __cxa_can_catch(const std::type_info *presa, const std::type_info *lanciata, void **oggetto);
[[noreturn]] void __real___cxa_throw(void *oggetto, std::type_info *tipo,
                                     void (*distruggi)(void *));
void *__real___cxa_begin_catch(void *eccezione);
void __real___cxa_end_catch();
[[noreturn]] void __real___cxa_rethrow();
}

namespace {

char eccezione_lanciata[400];

// Il nome di un tipo come lo scrive la lezione (std::runtime_error, da
// St13runtime_error o NSt3__213runtime_errorE; int *, da Pi), senza il
// decodificatore della libreria, che farebbe la pagina molto più grande:
// quel che non si sa leggere (un modello) resta come lo dà il compilatore.
class nome_del_tipo {
  public:
    explicit nome_del_tipo(const char *codice) : m(codice)
    {
        if (!tipo() || *m != '\0') {
            scritti = 0;
            metti(codice, std::strlen(codice));
        }
    }
    const char *testo() const
    {
        return fuori;
    }

  private:
    const char *m;
    char fuori[200] = {};
    std::size_t scritti = 0;

    void metti(const char *t, std::size_t n)
    {
        n = std::min(n, sizeof fuori - 1 - scritti);
        std::memcpy(fuori + scritti, t, n);
        scritti += n;
        fuori[scritti] = '\0';
    }
    void metti(const char *t)
    {
        metti(t, std::strlen(t));
    }
    static const char *di_base(char c)
    {
        static const char codici[] = "vbcahstijlmxyfde";
        static const char *const nomi[] = {"void",
                                           "bool",
                                           "char",
                                           "signed char",
                                           "unsigned char",
                                           "short",
                                           "unsigned short",
                                           "int",
                                           "unsigned int",
                                           "long",
                                           "unsigned long",
                                           "long long",
                                           "unsigned long long",
                                           "float",
                                           "double",
                                           "long double"};
        const char *trovato = c != '\0' ? std::strchr(codici, c) : nullptr;
        return trovato != nullptr ? nomi[trovato - codici] : nullptr;
    }
    // Un nome con la sua lunghezza davanti (13runtime_error); quelli in
    // linea della libreria (__2) non si scrivono.
    bool parte(bool &prima)
    {
        if (m[0] == 'S' && m[1] == 't') {
            m += 2;
            metti(prima ? "std" : "::std");
            prima = false;
            return true;
        }
        std::size_t n = 0;
        while (*m >= '0' && *m <= '9')
            n = n * 10 + static_cast<std::size_t>(*m++ - '0');
        if (n == 0 || std::strlen(m) < n)
            return false;
        if (!(n == 3 && m[0] == '_' && m[1] == '_')) {
            if (!prima)
                metti("::");
            metti(m, n);
            prima = false;
        }
        m += n;
        return true;
    }
    bool tipo()
    {
        bool prima = true;
        if (*m == 'P') {
            m++;
            if (!tipo())
                return false;
            metti(" *");
            return true;
        }
        if (*m == 'K') {
            m++;
            metti("const ");
            return tipo();
        }
        if (const char *base = di_base(*m)) {
            m++;
            metti(base);
            return true;
        }
        if (m[0] == 'S' && m[1] == 't') {
            m += 2;
            metti("std");
            prima = false;
            return parte(prima);
        }
        if (*m == 'N') {
            m++;
            while (*m != 'E')
                if (!parte(prima))
                    return false;
            m++;
            return true;
        }
        return *m >= '1' && *m <= '9' && parte(prima);
    }
};

// Il tipo come lo scrive la lezione, e il what() se è una std::exception.
void descrivi_eccezione(void *oggetto, const std::type_info *tipo)
{
    const nome_del_tipo nome(tipo->name());
    void *come_eccezione = oggetto;
    const char *cosa = nullptr;
    if (__cxa_can_catch(&typeid(std::exception), tipo, &come_eccezione))
        cosa = static_cast<const std::exception *>(come_eccezione)->what();
    const int scritti =
        std::snprintf(eccezione_lanciata, sizeof eccezione_lanciata,
                      "un'eccezione %s lanciata (throw) e mai presa (catch)", nome.testo());
    if (cosa != nullptr && *cosa != '\0' && scritti > 0 &&
        static_cast<std::size_t>(scritti) < sizeof eccezione_lanciata)
        std::snprintf(eccezione_lanciata + scritti, sizeof eccezione_lanciata - scritti,
                      ", con il messaggio «%s»", cosa);
}

} // namespace

extern "C" [[noreturn]] void __wrap___cxa_throw(void *oggetto, std::type_info *tipo,
                                                void (*distruggi)(void *))
{
    descrivi_eccezione(oggetto, tipo);
    const auto f = puntatori_fotografia();
    manda_lancio(eccezione_lanciata, puntatori_riga_corrente, f.data(), static_cast<int>(f.size()));
    __real___cxa_throw(oggetto, tipo, distruggi);
}

extern "C" void *__wrap___cxa_begin_catch(void *eccezione)
{
    eccezione_presa();
    return __real___cxa_begin_catch(eccezione);
}

extern "C" void __wrap___cxa_end_catch()
{
    eccezione_lasciata();
    __real___cxa_end_catch();
}

// throw; dentro un catch: la stessa eccezione, da questa riga.
extern "C" [[noreturn]] void __wrap___cxa_rethrow()
{
    rilanciata_adesso();
    __real___cxa_rethrow();
}

// Quel che la lezione ha scritto e che aspetta ancora nei buffer (printf
// senza a capo, cout senza endl): nel terminale esce alla fine del
// programma, e nella pagina anche (exit() li svuota da sé).
namespace {
void svuota()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}
} // namespace

puntatori_lezione::~puntatori_lezione()
{
    // Un'eccezione che nessuno prende esce da main: non è la fine della
    // lezione, è il programma che si ferma (lo dice la pagina).
    if (std::uncaught_exceptions() == 0) {
        svuota();
        lezione_finita();
    }
}

// Nella pagina il terminale si vede sempre, e i tasti arrivano da lì.
situazione_console leggi_situazione()
{
    return {true, true, true, true};
}

void pulisci_schermo()
{
    pulisci_terminale();
}

void leggi_un_byte() {}

namespace {

void fotografia_adesso()
{
    const auto f = puntatori_fotografia();
    manda_fotografia(f.data(), static_cast<int>(f.size()));
}

} // namespace

// Il programma si è fermato (un guasto, un abort, un'eccezione): la pagina
// mostra la memoria e le righe di quel momento, non quelle della pausa prima.
extern "C" EMSCRIPTEN_KEEPALIVE void puntatori_fotografia_finale()
{
    fotografia_adesso();
}

void attendi_tasto(void (*invito)())
{
    invito();
    fotografia_adesso();
    puntatori_pausa_dopo = ++puntatori_pause + 1;
    aspetta_tasto();
}

void scarta_ingresso() {}

// Nella pagina nessuno esegue comandi: la lezione si ferma lì e lo dice.
int comando_di_sistema(const char *comando)
{
    if (comando == nullptr)
        return 0;
    static char perche[300];
    std::snprintf(perche, sizeof perche,
                  "system(\"%.80s\") nella pagina non si può fare: qui nessuno esegue comandi "
                  "(system(\"pause\") e system(\"cls\") sì, come comando_console)",
                  comando);
    ferma_per_guasto(perche, puntatori_riga_corrente);
    return -1;
}
