// Console su POSIX (Linux, macOS, BSD). Qui non c'è l'interprete di
// Windows: "cls" e "pause" si fanno direttamente, senza avviare processi.
// Qui, e solo qui, si tocca il terminale: ogni via d'uscita lo rimette
// com'era (fine della pausa, Ctrl+C, SIGTERM, finestra chiusa, Ctrl+Z), e un
// programma in background non tocca mai il terminale della shell.
// Su Windows il file è vuoto: g++ *.cpp compila la lezione su ogni sistema.
#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include <langinfo.h>
#include <locale.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include "console_piattaforma.h"
#include "tasto.h"

namespace {

const char pulisci[] = "\x1b[H\x1b[2J";
// Durante la pausa il terminale racchiude un testo incollato tra ESC [ 200 ~
// e ESC [ 201 ~: così tutto il testo vale un tasto solo.
const char incollato_si[] = "\x1b[?2004h";
const char incollato_no[] = "\x1b[?2004l";
// Un programma di prima può aver lasciato acceso il mouse: un clic sarebbe
// pressione e rilascio, due tasti.
const char mouse_no[] = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";

// Lo stato della pausa sta fuori dalle funzioni perché lo usano anche i
// gestori dei segnali.
struct termios impostazioni_originali;
volatile sig_atomic_t in_pausa = 0;         // la pausa aspetta un tasto al terminale
volatile sig_atomic_t terminale_nostro = 0; // valgono le impostazioni della pausa
volatile sig_atomic_t uscendo = 0;          // un segnale sta chiudendo il programma
volatile sig_atomic_t con_incollato = 0;    // la pausa racchiude gli incollati

// I segnali che chiuderebbero il programma durante la pausa (prima di
// chiudere, il terminale torna com'era), poi Ctrl+Z e la ripresa.
const int tutti_i_segnali[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2,
                               SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGTSTP, SIGCONT};
const int quanti_segnali = sizeof tutti_i_segnali / sizeof tutti_i_segnali[0];
struct sigaction gestori_precedenti[quanti_segnali];

// Con TERM=dumb (la shell di Emacs, certi pannelli degli IDE) o senza TERM
// una sequenza di escape si vedrebbe come ^[[H^[[2J.
bool terminale_con_sequenze()
{
    const char *tipo = std::getenv("TERM");
    return tipo && *tipo && std::strcmp(tipo, "dumb") != 0;
}

// Letto una volta sola: lo usano "cls", la pausa e i gestori dei segnali.
const bool con_sequenze = terminale_con_sequenze();

// Da qui in giù, fino ai gestori, solo chiamate sicure nei segnali.
template <std::size_t n> void scrivi(const char (&testo)[n])
{
    const char *resto = testo;
    std::size_t quanti = n - 1;
    while (quanti > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, resto, quanti);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0)
            return;
        resto += scritti;
        quanti -= static_cast<std::size_t>(scritti);
    }
}

// Dai gestori dei segnali: scrive solo se il terminale lo prende entro 100
// ms. Con l'uscita sospesa (Ctrl+S, tcflow) write() aspetterebbe la ripresa
// con i segnali di fine bloccati, e Ctrl+C non chiuderebbe più.
template <std::size_t n> void scrivi_se_pronto(const char (&testo)[n])
{
    fd_set scrivibili;
    FD_ZERO(&scrivibili);
    FD_SET(STDOUT_FILENO, &scrivibili);
    struct timeval limite {};
    limite.tv_usec = 100 * 1000;
    if (select(STDOUT_FILENO + 1, nullptr, &scrivibili, nullptr, &limite) == 1)
        scrivi(testo);
}

// Solo il gruppo in primo piano può cambiare il terminale: da sfondo lo
// cambieremmo alla shell, o saremmo fermati (SIGTTOU).
bool in_primo_piano()
{
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Il tasto arriva subito, senza Invio e senza eco. Ctrl+C resta Ctrl+C;
// Ctrl+S, Ctrl+Q, Ctrl+O e Ctrl+V diventano tasti come gli altri. Le
// impostazioni originali si rileggono ogni volta: dopo fg sono quelle che la
// shell ci ha dato.
void prendi_terminale()
{
    if (!in_pausa || uscendo || terminale_nostro || !in_primo_piano())
        return;
    if (tcgetattr(STDIN_FILENO, &impostazioni_originali) != 0)
        return;
    struct termios pausa = impostazioni_originali;
    pausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    pausa.c_iflag &= ~static_cast<tcflag_t>(IXON);
    pausa.c_cc[VMIN] = 1;
    pausa.c_cc[VTIME] = 0;
    // Prima il segno, poi il cambio: un segnale che arriva in mezzo rimette
    // impostazioni che sono già quelle giuste.
    terminale_nostro = 1;
    // TCSANOW e non TCSAFLUSH: un tasto premuto mentre la schermata si
    // scriveva vale per questa pausa.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &pausa) != 0) {
        terminale_nostro = 0;
        return;
    }
    if (con_sequenze && con_incollato)
        scrivi(incollato_si);
}

// da_segnale: chiamata da un gestore, che non deve mai restare bloccato.
// tcsetattr() con TCSANOW non aspetta l'uscita: i modi tornano comunque.
void rendi_terminale(bool da_segnale = false)
{
    if (!terminale_nostro)
        return;
    if (in_primo_piano()) {
        if (con_sequenze && con_incollato) {
            if (da_segnale)
                scrivi_se_pronto(incollato_no);
            else
                scrivi(incollato_no);
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &impostazioni_originali);
    }
    terminale_nostro = 0;
}

extern "C" void alla_fine(int segnale)
{
    uscendo = 1;
    rendi_terminale(true);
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
    rendi_terminale(true);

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
    sigaction(SIGTSTP, &nostra, nullptr);

    // Ripresi dopo fg, oppure mai fermati: avviati da un lanciatore, senza
    // una shell che ci riprenda, il sistema scarta la fermata. In tutti e
    // due i casi la pausa continua com'era.
    prendi_terminale();
    errno = errno_salvato;
}

extern "C" void alla_ripresa(int)
{
    // Dopo fg la pausa riprende il terminale; dopo bg no, è della shell.
    const int errno_salvato = errno;
    prendi_terminale();
    errno = errno_salvato;
}

// Il gestore di ogni segnale, e i segnali che aspettano mentre gira. Mai i
// segnali di fine intorno a una fermata: il programma fermato si deve poter
// chiudere (kill %1).
struct sigaction gestore_per(int segnale)
{
    struct sigaction nostra {};
    sigemptyset(&nostra.sa_mask);
    // Una scrittura interrotta da Ctrl+Z o da fg riprende da sola.
    nostra.sa_flags = SA_RESTART;
    if (segnale == SIGTSTP) {
        nostra.sa_handler = alla_sospensione;
        sigaddset(&nostra.sa_mask, SIGCONT);
    } else if (segnale == SIGCONT) {
        nostra.sa_handler = alla_ripresa;
        sigaddset(&nostra.sa_mask, SIGTSTP);
    } else {
        nostra.sa_handler = alla_fine;
        for (int altro : tutti_i_segnali)
            sigaddset(&nostra.sa_mask, altro);
    }
    return nostra;
}

// Un segnale ignorato da chi ci ha avviati (nohup, lavoro in background)
// resta ignorato.
void prendi_segnali()
{
    for (int i = 0; i < quanti_segnali; ++i) {
        sigaction(tutti_i_segnali[i], nullptr, &gestori_precedenti[i]);
        if (gestori_precedenti[i].sa_handler == SIG_IGN)
            continue;
        const struct sigaction nostra = gestore_per(tutti_i_segnali[i]);
        sigaction(tutti_i_segnali[i], &nostra, nullptr);
    }
}

void rendi_segnali()
{
    for (int i = 0; i < quanti_segnali; ++i)
        sigaction(tutti_i_segnali[i], &gestori_precedenti[i], nullptr);
}

// Ctrl+Z e fg aspettano mentre il programma cambia il terminale: una
// ripresa a metà del cambio lo lascerebbe nello stato sbagliato. I segnali
// di fine no: qui non ci si può fermare, il terminale lo cambia solo chi è in
// primo piano.
sigset_t blocca_sospensione()
{
    sigset_t insieme, prima;
    sigemptyset(&insieme);
    sigaddset(&insieme, SIGTSTP);
    sigaddset(&insieme, SIGCONT);
    sigprocmask(SIG_BLOCK, &insieme, &prima);
    return prima;
}

// L'ingresso, byte per byte. Si aspetta con select() e non con poll(): su
// macOS poll() non funziona con i terminali. Funziona anche se lo standard
// input è stato lasciato non bloccante: si aspetta, poi si legge.
class ingresso : public sorgente_byte {
  public:
    bool leggi(unsigned char &byte, int millisecondi) override
    {
        for (;;) {
            const int pronto = attendi(millisecondi);
            // Se l'attesa non va, una read() bloccherebbe fino al tasto dopo e
            // lo unirebbe a questo: meglio dire che il seguito non è arrivato.
            if (pronto == 0 || (pronto < 0 && millisecondi >= 0))
                return false;
            const ssize_t letti = read(STDIN_FILENO, &byte, 1);
            if (letti == 1)
                return true;
            if (letti < 0 && errno == EINTR)
                continue;
            // Non bloccante e niente da leggere: si torna ad aspettare, ma
            // solo se l'attesa funziona; altrimenti si girerebbe a vuoto.
            if (letti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && pronto > 0)
                continue;
            return false;
        }
    }

    long long orologio_ms() override
    {
        struct timespec ora {};
        clock_gettime(CLOCK_MONOTONIC, &ora);
        return static_cast<long long>(ora.tv_sec) * 1000 + ora.tv_nsec / 1000000;
    }

  private:
    // 1 c'è da leggere, 0 il tempo è finito, -1 l'attesa stessa non va.
    // Interrotta da un segnale (Ctrl+Z, fg), riprende fino alla stessa
    // scadenza: quel che è arrivato intanto è in coda, ed è in tempo.
    int attendi(int millisecondi)
    {
        const long long scadenza = orologio_ms() + millisecondi;
        for (;;) {
            fd_set leggibili;
            FD_ZERO(&leggibili);
            FD_SET(STDIN_FILENO, &leggibili);
            const long long resta = millisecondi < 0 ? 0 : std::max(0LL, scadenza - orologio_ms());
            struct timeval limite {};
            limite.tv_sec = static_cast<time_t>(resta / 1000);
            limite.tv_usec = static_cast<suseconds_t>((resta % 1000) * 1000);
            const int pronti = select(STDIN_FILENO + 1, &leggibili, nullptr, nullptr,
                                      millisecondi < 0 ? nullptr : &limite);
            if (pronti >= 0)
                return pronti > 0 ? 1 : 0;
            if (errno != EINTR)
                return -1;
        }
    }
};

// xterm in un locale Latin-1 manda è come un byte solo, E8: lì ogni byte
// alto è un tasto. In UTF-8, e nel locale C dove i terminali di oggi
// mandano comunque UTF-8, si leggono le lettere intere.
bool tasti_in_utf8()
{
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return true;
    const char *codifica = nl_langinfo_l(CODESET, locale);
    const bool utf8 = codifica == nullptr || std::strcmp(codifica, "UTF-8") == 0 ||
                      std::strcmp(codifica, "ANSI_X3.4-1968") == 0 ||
                      std::strcmp(codifica, "US-ASCII") == 0;
    freelocale(locale);
    return utf8;
}

// Uno per tutta la lezione: ricorda il tasto di prima (le ripetizioni) e un
// byte già letto che apre il tasto dopo.
lettore_tasti &lettore()
{
    static ingresso tasti;
    static lettore_tasti lettore(tasti, tasti_in_utf8());
    return lettore;
}

// Il terminale nel modo della pausa per tutta la funzione, con ogni via
// d'uscita coperta dai segnali.
template <typename F> void col_terminale(bool incollato, F &&lavoro)
{
    in_pausa = 1;
    con_incollato = incollato;
    prendi_segnali();
    sigset_t maschera = blocca_sospensione();
    prendi_terminale();
    sigprocmask(SIG_SETMASK, &maschera, nullptr);

    lavoro();

    maschera = blocca_sospensione();
    in_pausa = 0;
    rendi_terminale();
    sigprocmask(SIG_SETMASK, &maschera, nullptr);
    rendi_segnali();
}

} // namespace

situazione_console leggi_situazione()
{
    situazione_console situazione{};
    situazione.ingresso_console = isatty(STDIN_FILENO);
    situazione.uscita_console = isatty(STDOUT_FILENO);
    // Un terminale non dice se qualcuno lo guarda.
    situazione.con_finestra = true;
    return situazione;
}

void pulisci_schermo()
{
    // Su file o in una pipe non c'è schermo da pulire; un terminale muto non
    // sa pulirlo.
    static const bool si_puo = isatty(STDOUT_FILENO) && con_sequenze;
    if (si_puo)
        std::cout << pulisci << std::flush;
}

void leggi_un_byte()
{
    unsigned char byte;
    ingresso().leggi(byte, -1);
}

void attendi_tasto(void (*invito)())
{
    col_terminale(true, [invito] {
        static bool prima_pausa = true;
        if (prima_pausa && con_sequenze)
            scrivi(mouse_no);
        // Un secondo Invio premuto mentre la lezione partiva, o l'Invio che
        // l'ha avviata ancora giù, non fanno saltare la prima schermata.
        // Invio arriva come \n se il terminale lo traduce (ICRNL).
        if (prima_pausa)
            lettore().prima_pausa((impostazioni_originali.c_iflag & ICRNL) != 0 ? "\n" : "\r");
        prima_pausa = false;
        // Il messaggio dopo il cambio: un tasto premuto quando lo si vede non
        // finisce mai a eco sullo schermo. Avviati in background, il
        // terminale lo prenderà il gestore di SIGCONT dopo fg.
        invito();
        lettore().leggi_tasto();
    });
}

// Alla fine della lezione quel che resta di un incollato, di un lettore di
// codici a barre, di tasti premuti in più o del tasto dell'ultima pausa
// ancora giù si butta, anche quel che sta ancora arrivando: non deve
// arrivare alla shell come comandi.
void scarta_ingresso()
{
    if (!in_primo_piano())
        return;
    col_terminale(false, [] {
        lettore().scarta_alla_fine();
        if (in_primo_piano())
            tcflush(STDIN_FILENO, TCIFLUSH);
    });
}

#endif
