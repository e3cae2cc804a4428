// Il programma vero in un vero pseudo-terminale, avviato come lo avvia una
// shell con il controllo dei lavori: Ctrl+C, Ctrl+Z e fg fanno quel che
// fanno per uno studente al suo terminale.
#ifndef PROVE_TERMINALE_H
#define PROVE_TERMINALE_H

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <termios.h>

// Come il programma è avviato nel pseudo-terminale.
struct avvio {
    // Quale programma: la lezione, o una lezione scritta per le prove.
    const char *programma = PUNTATORI;
    // Arrivano al programma già ignorati, come con nohup.
    std::vector<int> segnali_ignorati;
    // Se non è -1, lo standard output va lì (un file, una pipe) e non al terminale.
    int uscita = -1;
    // "NOME=valore" da mettere, "NOME" da togliere. Senza TERM un terminale
    // non riceve sequenze di escape: le prove dicono sempre quale vogliono.
    std::vector<std::string> ambiente = {"TERM=xterm"};
    enum modo {
        primo_piano, // da una shell, in primo piano
        sfondo,      // da una shell, con &
        orfano,      // senza shell: il programma è il comando della sessione
    } come = primo_piano;
    // Lo standard input aperto con O_NONBLOCK, come lo lascia un altro programma.
    bool ingresso_non_bloccante = false;
    // Quanto aspetta la shell, a programma finito, prima di leggere quel che
    // resta: un tasto che arriva ancora finirebbe a lei.
    int shell_dopo_ms = 0;
};

class terminale {
  public:
    explicit terminale(const avvio &come = avvio());
    ~terminale();
    terminale(const terminale &) = delete;
    terminale &operator=(const terminale &) = delete;

    // Aspetta (al più 10 s) che quanto scritto dal programma contenga il
    // testo almeno quelle volte.
    bool attendi(const std::string &testo, int volte = 1);
    // Come una persona: un tasto dopo una schermata arriva almeno
    // reazione_ms dopo che la si è vista (nessuno risponde prima); i tasti
    // che seguono arrivano quando li si manda.
    // Vero se il programma non scrive nulla per quei millisecondi.
    bool tace(int millisecondi);
    int conta(const std::string &testo) const;
    void premi(const std::string &tasti);
    void segnale(int numero);
    // Come Ctrl+S in un terminale che lo rispetta: l'uscita si ferma, e chi
    // scrive resta bloccato finché non riprende.
    void uscita_sospesa(bool sospesa);

    // Quel che fa la shell: riprende il terminale con le sue impostazioni
    // (come bash quando un lavoro si ferma), fg, kill %1.
    void shell_riprende();
    void fg();
    void kill_lavoro();
    // Le impostazioni che la shell mette quando riprende il terminale.
    struct termios impostazioni_shell() const;

    // Tempo di CPU usato finora dal programma, in millisecondi.
    long cpu_ms() const;
    // Byte rimasti da leggere nel terminale dopo la fine: andrebbero alla shell.
    int rimasti() const
    {
        return rimasti_;
    }

    // Lo stato di waitpid al prossimo cambio del programma: fermato, ripreso
    // o finito. -1 se nulla arriva in 10 s.
    int prossimo_stato();
    // Aspetta la fine e ne dà lo stato di waitpid.
    int fine();

    struct termios impostazioni() const;
    bool in_pausa() const; // senza eco e senza riga: la pausa aspetta un tasto

    const struct termios &iniziali() const
    {
        return iniziali_;
    }
    const std::string &schermo() const
    {
        return letto_;
    }

  private:
    bool leggi(int millisecondi);
    // Legge finché basta() è vero (true) o il tempo finisce (false).
    bool leggi_finche(int millisecondi, const std::function<bool()> &basta);

    int padrone_ = -1;
    int notizie_ = -1; // pipe dal guscio: pid del programma, poi i suoi stati
    int comandi_ = -1; // pipe al guscio: i comandi della shell
    pid_t guscio_ = -1;
    pid_t programma_ = -1;
    bool finito_ = false;
    int rimasti_ = -1;
    struct termios iniziali_ {};
    std::string letto_;
    // Quando attendi ha visto la schermata, se nessun tasto è venuto dopo.
    std::chrono::steady_clock::time_point vista_{};
    bool da_rispondere_ = false;
};

const int reazione_ms = 150;

// Le impostazioni che contano per chi usa il terminale sono le stesse?
bool stesse_impostazioni(const struct termios &a, const struct termios &b);

extern const std::string messaggio_pausa;

#endif
