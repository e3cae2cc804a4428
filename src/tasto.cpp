// Un tasto può mandare più byte: una freccia o un tasto funzione (ESC [ A,
// ESC O P, ESC O 2 P), una lettera accentata in UTF-8, Alt+tasto (ESC e il
// tasto), un clic del mouse, la risposta del terminale a una domanda (ESC ]
// ... BEL), un testo incollato. Ognuno deve far avanzare di una sola schermata.
#include "tasto.h"

namespace {

const unsigned char esc = 0x1b;
const unsigned char bel = 0x07;

bool seguito(sorgente_byte &sorgente, unsigned char &byte)
{
    return sorgente.leggi(byte, attesa_seguito_ms);
}

// Parametri e intermedi di una sequenza stanno tra 0x20 e 0x3f, poi viene il
// byte finale.
bool parametro(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x3f;
}

// Il testo incollato dopo ESC [ 200 ~ arriva fino a ESC [ 201 ~.
void resto_incollato(sorgente_byte &sorgente)
{
    const char chiusura[] = "\x1b[201~";
    const unsigned quanti = sizeof chiusura - 1;
    unsigned giusti = 0;
    unsigned char byte;
    while (giusti < quanti && seguito(sorgente, byte)) {
        if (byte == static_cast<unsigned char>(chiusura[giusti]))
            ++giusti;
        else
            giusti = byte == esc ? 1 : 0;
    }
}

// Dopo ESC [ : le frecce, F5, Pag giù, il mouse, l'inizio di un incollato.
void resto_csi(sorgente_byte &sorgente)
{
    unsigned char byte;
    if (!seguito(sorgente, byte))
        return;
    if (byte == '[') {
        // La console di Linux manda F1..F5 come ESC [ [ A .. ESC [ [ E.
        seguito(sorgente, byte);
        return;
    }
    if (byte == 'M') {
        // Un clic nel vecchio formato X10: ESC [ M e tre byte qualunque.
        for (int i = 0; i < 3 && seguito(sorgente, byte); ++i) {
        }
        return;
    }
    unsigned long parametri = 0;
    bool solo_cifre = true;
    while (parametro(byte)) {
        if (byte >= '0' && byte <= '9' && parametri < 1000)
            parametri = parametri * 10 + (byte - '0');
        else
            solo_cifre = false;
        if (!seguito(sorgente, byte))
            return;
    }
    if (byte == '~' && solo_cifre && parametri == 200)
        resto_incollato(sorgente);
}

// Dopo ESC O : F1..F4 e le frecce di alcuni terminali, anche con Shift o
// Ctrl (ESC O 2 P in Konsole).
void resto_ss3(sorgente_byte &sorgente)
{
    unsigned char byte;
    while (seguito(sorgente, byte) && parametro(byte)) {
    }
}

// Una stringa del terminale (ESC ], ESC P, ESC _, ESC ^, ESC X) finisce con
// BEL o con ESC \.
void resto_stringa(sorgente_byte &sorgente)
{
    unsigned char byte;
    while (seguito(sorgente, byte)) {
        if (byte == bel)
            return;
        if (byte == esc) {
            seguito(sorgente, byte);
            return;
        }
    }
}

// Dopo il primo byte di una lettera UTF-8 (è, à, €) vengono 1, 2 o 3 byte.
void resto_utf8(sorgente_byte &sorgente, unsigned char primo)
{
    int restano = primo >= 0xf0 && primo < 0xf8   ? 3
                  : primo >= 0xe0 && primo < 0xf0 ? 2
                  : primo >= 0xc0 && primo < 0xe0 ? 1
                                                  : 0;
    unsigned char byte;
    while (restano-- > 0 && seguito(sorgente, byte) && (byte & 0xc0) == 0x80) {
    }
}

// Il resto del tasto che comincia con quel byte.
void resto_del_tasto(sorgente_byte &sorgente, unsigned char byte)
{
    while (byte == esc) {
        if (!seguito(sorgente, byte))
            return; // Esc da solo
        switch (byte) {
        case '[':
            resto_csi(sorgente);
            return;
        case 'O':
            resto_ss3(sorgente);
            return;
        case ']':
        case 'P':
        case '_':
        case '^':
        case 'X':
            resto_stringa(sorgente);
            return;
        }
        // Altrimenti è Alt+tasto: conta il tasto che segue ESC.
    }
    resto_utf8(sorgente, byte);
}

} // namespace

bool leggi_tasto(sorgente_byte &sorgente)
{
    unsigned char byte;
    if (!sorgente.leggi(byte, -1))
        return false;
    resto_del_tasto(sorgente, byte);
    // Quel che arriva subito dietro (un incollato senza ESC [ 200 ~, una
    // raffica) è dello stesso tasto: non deve far correre le schermate né
    // finire alla shell dopo la lezione.
    while (sorgente.leggi(byte, attesa_coda_ms))
        resto_del_tasto(sorgente, byte);
    return true;
}
