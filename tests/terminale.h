// Il programma vero in un vero pseudo-terminale, avviato come lo avvia una
// shell con il controllo dei lavori: Ctrl+C, Ctrl+Z e fg fanno quel che
// fanno per uno studente al suo terminale.
#ifndef PROVE_TERMINALE_H
#define PROVE_TERMINALE_H

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <termios.h>

class terminale {
  public:
    // I segnali elencati arrivano al programma già ignorati, come con nohup;
    // con un file, lo standard output va lì invece che al terminale.
    explicit terminale(const std::vector<int> &segnali_ignorati = {},
                       const char *file_uscita = nullptr);
    ~terminale();
    terminale(const terminale &) = delete;
    terminale &operator=(const terminale &) = delete;

    // Aspetta (al più 10 s) che quanto scritto dal programma contenga il
    // testo almeno quelle volte.
    bool attendi(const std::string &testo, int volte = 1);
    // Vero se il programma non scrive nulla per quei millisecondi.
    bool tace(int millisecondi);
    int conta(const std::string &testo) const;
    void premi(const std::string &tasti);
    void segnale(int numero);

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
    pid_t guscio_ = -1;
    pid_t programma_ = -1;
    bool finito_ = false;
    struct termios iniziali_ {};
    std::string letto_;
};

// Le impostazioni che contano per chi usa il terminale sono le stesse?
bool stesse_impostazioni(const struct termios &a, const struct termios &b);

extern const std::string messaggio_pausa;

#endif
