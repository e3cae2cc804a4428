// Console su POSIX (Linux, macOS, BSD). Qui non c'è l'interprete di
// Windows: "cls" e "pause" si fanno direttamente, senza avviare processi.
// Qui, e solo qui, si tocca il terminale: ogni via d'uscita lo rimette
// com'era (fine della pausa, Ctrl+C, SIGTERM, finestra chiusa, Ctrl+Z).
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char messaggio_pausa[] = "Premere un tasto per continuare . . . ";

// Quanto aspettare il resto di una sequenza di escape: i byte di un tasto
// arrivano insieme, anche in rete, ma non per forza nella stessa read().
const int attesa_seguito_ms = 50;

const unsigned char esc = 0x1b;

// Le impostazioni da rimettere e quelle della pausa: stanno fuori dalle
// funzioni perché le usano anche i gestori dei segnali.
struct termios impostazioni_originali;
struct termios impostazioni_pausa;

// I segnali che, durante la pausa, devono lasciare il terminale com'era.
const int tutti_i_segnali[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
const int quanti_segnali = sizeof tutti_i_segnali / sizeof tutti_i_segnali[0];
struct sigaction gestori_precedenti[quanti_segnali];

// Un byte letto che non faceva parte del tasto: vale per la pausa dopo.
int byte_rimasto = -1;

// Nei gestori solo chiamate sicure nei segnali: tcsetattr, sigaction, raise.
void rimetti_terminale()
{
    tcsetattr(STDIN_FILENO, TCSANOW, &impostazioni_originali);
}

extern "C" void alla_fine(int segnale)
{
    rimetti_terminale();
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    sigaction(segnale, &predefinita, nullptr);
    // Il segnale resta sospeso finché il gestore non torna; poi termina il
    // programma come avrebbe fatto senza di noi, e la shell lo vede.
    raise(segnale);
}

extern "C" void alla_sospensione(int)
{
    const int errno_salvato = errno;
    rimetti_terminale();

    // Ctrl+Z: ci si ferma davvero, col terminale restituito alla shell.
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    struct sigaction nostra {};
    sigaction(SIGTSTP, &predefinita, &nostra);
    sigset_t sospensione;
    sigemptyset(&sospensione);
    sigaddset(&sospensione, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &sospensione, nullptr);
    raise(SIGTSTP);

    // Ripresi: il terminale lo riprende alla_ripresa(), appena torna SIGCONT.
    sigaction(SIGTSTP, &nostra, nullptr);
    errno = errno_salvato;
}

extern "C" void alla_ripresa(int)
{
    // Dopo fg la pausa riprende il terminale e aspetta ancora il tasto. Dopo
    // bg no: il terminale è della shell, e la read() ci fermerà (SIGTTIN).
    const int errno_salvato = errno;
    if (tcgetpgrp(STDIN_FILENO) == getpgrp())
        tcsetattr(STDIN_FILENO, TCSANOW, &impostazioni_pausa);
    errno = errno_salvato;
}

// Blocca i nostri segnali; dà la maschera di prima, da rimettere poi.
sigset_t blocca_segnali()
{
    sigset_t insieme, prima;
    sigemptyset(&insieme);
    for (int segnale : tutti_i_segnali)
        sigaddset(&insieme, segnale);
    sigprocmask(SIG_BLOCK, &insieme, &prima);
    return prima;
}

void sblocca_segnali(const sigset_t &prima)
{
    sigprocmask(SIG_SETMASK, &prima, nullptr);
}

// Un segnale ignorato da chi ci ha avviati (nohup, lavoro in background)
// resta ignorato.
void prendi_segnali()
{
    for (int i = 0; i < quanti_segnali; ++i) {
        const int segnale = tutti_i_segnali[i];
        sigaction(segnale, nullptr, &gestori_precedenti[i]);
        if (gestori_precedenti[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction nostra {};
        nostra.sa_handler = segnale == SIGTSTP   ? alla_sospensione
                            : segnale == SIGCONT ? alla_ripresa
                                                 : alla_fine;
        sigfillset(&nostra.sa_mask);
        sigaction(segnale, &nostra, nullptr);
    }
}

void rendi_segnali()
{
    for (int i = 0; i < quanti_segnali; ++i)
        sigaction(tutti_i_segnali[i], &gestori_precedenti[i], nullptr);
}

// Un byte dallo standard input; false a fine input o per un errore.
bool leggi_byte(unsigned char &byte)
{
    if (byte_rimasto >= 0) {
        byte = static_cast<unsigned char>(byte_rimasto);
        byte_rimasto = -1;
        return true;
    }
    for (;;) {
        const ssize_t letti = read(STDIN_FILENO, &byte, 1);
        if (letti == 1)
            return true;
        if (letti < 0 && errno == EINTR)
            continue;
        return false;
    }
}

// Il byte che segue nello stesso tasto, se arriva subito.
bool leggi_seguito(unsigned char &byte)
{
    if (byte_rimasto >= 0)
        return leggi_byte(byte);
    struct pollfd ingresso {};
    ingresso.fd = STDIN_FILENO;
    ingresso.events = POLLIN;
    int pronti;
    do
        pronti = poll(&ingresso, 1, attesa_seguito_ms);
    while (pronti < 0 && errno == EINTR);
    return pronti > 0 && leggi_byte(byte);
}

void rimetti_byte(unsigned char byte)
{
    byte_rimasto = byte;
}

// Dopo il primo byte di una lettera UTF-8 (è, à, ù) vengono 1, 2 o 3 byte.
void leggi_resto_utf8(unsigned char primo)
{
    int restano = primo >= 0xf0 && primo < 0xf8   ? 3
                  : primo >= 0xe0 && primo < 0xf0 ? 2
                  : primo >= 0xc0 && primo < 0xe0 ? 1
                                                  : 0;
    unsigned char byte;
    while (restano-- > 0 && leggi_seguito(byte)) {
        if ((byte & 0xc0) != 0x80) {
            rimetti_byte(byte);
            return;
        }
    }
}

// ESC [ : parametri e intermedi fino al byte finale (frecce, F5, Pag giù).
void leggi_resto_csi()
{
    unsigned char byte;
    // La console di Linux manda F1..F5 come ESC [ [ A .. ESC [ [ E.
    if (!leggi_seguito(byte))
        return;
    if (byte == '[' && !leggi_seguito(byte))
        return;
    while (byte >= 0x20 && byte <= 0x3f) {
        if (!leggi_seguito(byte))
            return;
    }
    if (byte < 0x40 || byte > 0x7e)
        rimetti_byte(byte);
}

// Un tasto intero, che può essere di più byte: una freccia o un tasto
// funzione (ESC [ A, ESC O P), una lettera accentata in UTF-8, Alt+lettera
// (ESC e la lettera). Così un tasto fa avanzare di una sola schermata.
void leggi_tasto()
{
    unsigned char byte;
    if (!leggi_byte(byte))
        return;
    while (byte == esc) {
        if (!leggi_seguito(byte))
            return; // ESC da solo
        if (byte == '[') {
            leggi_resto_csi();
            return;
        }
        if (byte == 'O') {
            // ESC O e una lettera: F1..F4 e le frecce di alcuni terminali.
            if (leggi_seguito(byte) && (byte < 0x40 || byte > 0x7e))
                rimetti_byte(byte);
            return;
        }
        // Altrimenti è Alt+tasto: conta il tasto che segue ESC.
    }
    leggi_resto_utf8(byte);
}

void pulisci_schermo()
{
    // Su file o in una pipe non c'è schermo da pulire.
    if (isatty(STDOUT_FILENO))
        std::cout << "\x1b[H\x1b[2J" << std::flush;
}

void attendi_tasto()
{
    // Se lo standard output non si scrive nessuno vede né la schermata né il
    // messaggio: aspettare un tasto sarebbe un blocco senza spiegazione.
    if (!std::cout)
        return;

    unsigned char byte;
    // Da un file o da una pipe: un byte per pausa, senza messaggio; a fine
    // input la pausa non aspetta, così la lezione si può salvare su file.
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &impostazioni_originali) != 0) {
        leggi_byte(byte);
        return;
    }

    // Il tasto arriva subito, senza Invio e senza eco; il resto del
    // terminale (Ctrl+C compreso) resta com'era.
    impostazioni_pausa = impostazioni_originali;
    impostazioni_pausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    impostazioni_pausa.c_cc[VMIN] = 1;
    impostazioni_pausa.c_cc[VTIME] = 0;

    // Segnali bloccati nei passaggi: nessuno arriva a metà tra il terminale
    // cambiato e i gestori non ancora al loro posto, o viceversa. TCSANOW e
    // non TCSAFLUSH: un tasto premuto mentre la schermata si scriveva vale.
    sigset_t maschera = blocca_segnali();
    prendi_segnali();
    tcsetattr(STDIN_FILENO, TCSANOW, &impostazioni_pausa);
    sblocca_segnali(maschera);

    // Il messaggio dopo il cambio: un tasto premuto quando lo si vede non
    // finisce mai a eco sullo schermo.
    std::cout << messaggio_pausa << std::flush;
    leggi_tasto();

    maschera = blocca_segnali();
    rimetti_terminale();
    rendi_segnali();
    sblocca_segnali(maschera);

    std::cout << '\n';
}

} // namespace

void comando_console(const char *riga)
{
    std::cout.flush();
    if (std::strcmp(riga, "cls") == 0)
        pulisci_schermo();
    else if (std::strcmp(riga, "pause") == 0)
        attendi_tasto();
}
