// Un tasto può mandare più byte: una freccia o un tasto funzione (ESC [ A,
// ESC O P, ESC O 2 P), una lettera accentata in UTF-8, Alt+tasto (ESC e il
// tasto), la risposta del terminale a una domanda (ESC ] ... BEL), un testo
// incollato. Ognuno deve far avanzare di una sola schermata, e nessuno deve
// mangiarsi il tasto dopo.
// Solo su POSIX: su Windows i tasti arrivano già interi dalla console.
#ifndef _WIN32

#include "tasto.h"

#include <algorithm>

namespace {

const unsigned char esc = 0x1b;
const unsigned char bel = 0x07;

// Parametri e intermedi di una sequenza stanno tra 0x20 e 0x3f, poi viene il
// byte finale, tra 0x40 e 0x7e. rxvt chiude con '$' Shift+Home e Shift+Canc
// (ESC [ 7 $): lì '$' è il finale.
bool parametro(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x3f && byte != '$';
}

bool finale(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7e) || byte == '$';
}

bool continuazione_utf8(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

} // namespace

lettore_tasti::lettore_tasti(sorgente_byte &sorgente, bool utf8) : sorgente_(sorgente), utf8_(utf8)
{
}

// Il prossimo byte, se arriva entro limite_ms dal byte prima (-1: senza
// limite).
bool lettore_tasti::prossimo(unsigned char &byte, int limite_ms)
{
    return prossimo_entro(byte, limite_ms < 0 ? -1 : ultimo_arrivo_ + limite_ms);
}

// Il prossimo byte, se arriva entro quel momento (-1: senza limite). Un
// byte restituito vale solo se era arrivato in tempo.
bool lettore_tasti::prossimo_entro(unsigned char &byte, long long scadenza)
{
    if (fine_lettura_ >= 0)
        scadenza = scadenza < 0 ? fine_lettura_ : std::min(scadenza, fine_lettura_);
    if (sospeso_) {
        if (scadenza >= 0 && arrivo_sospeso_ > scadenza)
            return false;
        sospeso_ = false;
        byte = byte_sospeso_;
        penultimo_arrivo_ = ultimo_arrivo_;
        ultimo_arrivo_ = arrivo_sospeso_;
    } else {
        int attesa = -1;
        if (scadenza >= 0) {
            const long long resta = scadenza - sorgente_.orologio_ms();
            attesa = resta <= 0 ? 0 : static_cast<int>(resta);
        }
        if (!sorgente_.leggi(byte, attesa))
            return false;
        penultimo_arrivo_ = ultimo_arrivo_;
        ultimo_arrivo_ = sorgente_.orologio_ms();
    }
    tasto_ += static_cast<char>(byte);
    return true;
}

// Il resto del tasto: se non arriva in tempo, il tasto finisce lì, e con
// lui la raffica (il silenzio c'è già stato).
bool lettore_tasti::seguito(unsigned char &byte)
{
    if (prossimo(byte, in_incollato_ ? attesa_incollato_ms : attesa_seguito_ms))
        return true;
    scaduto_ = true;
    return false;
}

// Un byte che non è del tasto: lo si rimette da parte, apre il prossimo.
void lettore_tasti::restituisci(unsigned char byte)
{
    sospeso_ = true;
    byte_sospeso_ = byte;
    arrivo_sospeso_ = ultimo_arrivo_;
    ultimo_arrivo_ = penultimo_arrivo_;
    tasto_.pop_back();
}

// Il testo incollato dopo ESC [ 200 ~ arriva fino a ESC [ 201 ~.
void lettore_tasti::resto_incollato()
{
    const char chiusura[] = "\x1b[201~";
    const unsigned quanti = sizeof chiusura - 1;
    unsigned giusti = 0;
    unsigned char byte;
    in_incollato_ = true;
    while (giusti < quanti && seguito(byte)) {
        if (byte == static_cast<unsigned char>(chiusura[giusti]))
            ++giusti;
        else
            giusti = byte == esc ? 1 : 0;
    }
    in_incollato_ = false;
}

// Dopo ESC [ : le frecce, F5, Pag giù, l'inizio di un incollato.
void lettore_tasti::resto_csi()
{
    unsigned char byte;
    if (!seguito(byte))
        return;
    if (byte == '[') {
        // La console di Linux manda F1..F5 come ESC [ [ A .. ESC [ [ E.
        if (seguito(byte) && !finale(byte))
            restituisci(byte);
        return;
    }
    // ESC [ M è F1 delle tastiere SCO. Non è un clic: la lezione non accende
    // mai il mouse, e un clic di un programma di prima non va oltre la raffica.
    unsigned long parametri = 0;
    bool solo_cifre = true;
    while (parametro(byte)) {
        if (byte >= '0' && byte <= '9' && parametri < 1000)
            parametri = parametri * 10 + (byte - '0');
        else
            solo_cifre = false;
        if (!seguito(byte))
            return;
    }
    if (!finale(byte)) {
        restituisci(byte);
        return;
    }
    if (byte == '~' && solo_cifre && parametri == 200)
        resto_incollato();
}

// Dopo ESC O : F1..F4 e le frecce di alcuni terminali, anche con Shift o
// Ctrl (ESC O 2 P in Konsole).
void lettore_tasti::resto_ss3()
{
    unsigned char byte;
    while (seguito(byte) && parametro(byte)) {
    }
    if (!scaduto_ && !finale(byte))
        restituisci(byte);
}

// Una stringa del terminale (ESC ], ESC P, ESC _, ESC ^, ESC X) finisce con
// BEL o con ESC \.
void lettore_tasti::resto_stringa()
{
    unsigned char byte;
    while (seguito(byte)) {
        if (byte == bel)
            return;
        if (byte == esc) {
            seguito(byte);
            return;
        }
    }
}

// Dopo il primo byte di una lettera UTF-8 (è, à, €) vengono 1, 2 o 3 byte di
// continuazione. C0, C1 e da F5 in su non aprono nessuna lettera. Un byte che
// non è di continuazione è già il tasto dopo (xterm in Latin-1 manda è come
// E8, da solo).
void lettore_tasti::resto_utf8(unsigned char primo)
{
    if (!utf8_)
        return;
    int restano = primo >= 0xf0 && primo <= 0xf4   ? 3
                  : primo >= 0xe0 && primo <= 0xef ? 2
                  : primo >= 0xc2 && primo <= 0xdf ? 1
                                                   : 0;
    unsigned char byte;
    while (restano-- > 0 && seguito(byte)) {
        if (!continuazione_utf8(byte)) {
            restituisci(byte);
            return;
        }
    }
}

// Il resto del tasto che comincia con quel byte.
void lettore_tasti::resto_del_tasto(unsigned char byte)
{
    while (byte == esc) {
        if (!seguito(byte))
            return; // Esc da solo
        switch (byte) {
        case '[':
            resto_csi();
            return;
        case 'O':
            resto_ss3();
            return;
        case ']':
        case 'P':
        case '_':
        case '^':
        case 'X':
            resto_stringa();
            return;
        }
        // Altrimenti è Alt+tasto: conta il tasto che segue ESC.
    }
    resto_utf8(byte);
}

// Un tasto intero, se il suo primo byte arriva entro quel momento (-1:
// senza limite).
bool lettore_tasti::tasto_entro(long long scadenza)
{
    tasto_.clear();
    scaduto_ = false;
    unsigned char byte;
    if (!prossimo_entro(byte, scadenza))
        return false;
    resto_del_tasto(byte);
    return true;
}

// Quel che arriva subito dietro all'ultimo tasto tornato (un incollato
// senza ESC [ 200 ~, una raffica) è suo: non deve far correre le schermate
// né finire alla shell dopo la lezione. Lo si butta qui, a schermata già
// scritta. Quel che è arrivato mentre la lezione la scriveva è già in coda,
// senza un momento d'arrivo: se la lezione è tornata presto, è della raffica.
void lettore_tasti::coda_del_tasto_prima()
{
    if (!coda_aperta_)
        return;
    coda_aperta_ = false;
    // Un byte già letto e rimesso da parte ha il suo momento d'arrivo.
    long long scadenza =
        fine_della_raffica(ultimo_arrivo_, sorgente_.orologio_ms(), tornato_, !sospeso_);
    unsigned char byte;
    for (;;) {
        tasto_.clear();
        scaduto_ = false;
        if (!prossimo_entro(byte, scadenza))
            break;
        resto_del_tasto(byte);
        scadenza = ultimo_arrivo_ + attesa_coda_ms;
        ripetizioni_.segue(tasto_, ultimo_arrivo_);
        if (scaduto_)
            break;
    }
}

bool lettore_tasti::leggi_tasto()
{
    coda_del_tasto_prima();
    for (;;) {
        // Un tasto tenuto giù: il terminale ripete gli stessi byte, senza
        // dire che il tasto è ancora giù. Finché può arrivare una copia si
        // aspetta con la scadenza; se non arriva nulla il tasto è stato
        // lasciato.
        const long long scadenza = ripetizioni_.scadenza();
        if (!tasto_entro(scadenza)) {
            if (scadenza < 0)
                return false;
            ripetizioni_.silenzio();
            if (!tasto_entro(-1))
                return false;
        }
        if (!ripetizioni_.conta(tasto_, ultimo_arrivo_))
            continue;
        // Il tasto conta: la schermata dopo si scrive subito, e la sua
        // raffica si guarda alla lettura dopo.
        coda_aperta_ = !scaduto_;
        tornato_ = sorgente_.orologio_ms();
        return true;
    }
}

void lettore_tasti::prima_pausa(const std::string &tasto_di_avvio)
{
    // Solo quel che è già arrivato: il terminale lo ha già in coda.
    const long long adesso = sorgente_.orologio_ms();
    std::string ultimo = tasto_di_avvio;
    while (tasto_entro(adesso))
        ultimo = tasto_;
    ripetizioni_.partita_con(ultimo, adesso);
}

void lettore_tasti::scarta_alla_fine()
{
    const long long adesso = sorgente_.orologio_ms();
    // Il massimo vale anche dentro un tasto: un incollato che non si chiude
    // non trattiene la fine.
    fine_lettura_ = adesso + attesa_fine_massima_ms;
    coda_aperta_ = false;
    scarta_fino_alla_quiete(adesso, ultimo_arrivo_,
                            [this](long long scadenza, letto_alla_fine &letto, long long &arrivo) {
                                if (!tasto_entro(scadenza))
                                    return false;
                                letto = ripetizioni_.copia(tasto_) ? letto_alla_fine::copia
                                                                   : letto_alla_fine::scritto;
                                arrivo = ultimo_arrivo_;
                                return true;
                            });
    sospeso_ = false;
    tasto_.clear();
    fine_lettura_ = -1;
}

#endif
