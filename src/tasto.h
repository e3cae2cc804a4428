// Che cos'è un tasto premuto, visto come byte che arrivano dal terminale.
// Qui solo la grammatica: da dove vengono i byte lo dice la sorgente.
#ifndef PUNTATORI_TASTO_H
#define PUNTATORI_TASTO_H

#include <string>

#include "console_piattaforma.h"

// Da dove arrivano i byte: il terminale vero, o una tabella nelle prove.
class sorgente_byte {
  public:
    virtual ~sorgente_byte() = default;
    // Il prossimo byte, se arriva entro quei millisecondi (-1: senza
    // limite). false se non arriva, a fine input o per un errore.
    virtual bool leggi(unsigned char &byte, int millisecondi) = 0;
    // Un orologio che va solo avanti, in millisecondi.
    virtual long long adesso_ms() = 0;
};

// Il limite tra due byte dello stesso tasto: via ssh i byte di una sequenza
// possono arrivare separati, ma un byte che arriva più tardi di così è
// sempre un tasto nuovo.
const int attesa_seguito_ms = 100;

// Dentro un incollato racchiuso si aspetta di più la chiusura: un
// incollato lungo può fermarsi a metà, ed è sempre un tasto solo.
const int attesa_incollato_ms = 1000;

// Lo stesso tasto di nuovo entro questo tempo è la ripetizione automatica
// di un tasto tenuto giù, non una persona che lo preme di nuovo.
const int attesa_ripetizione_ms = 60;

class lettore_tasti {
  public:
    // utf8: il terminale manda le lettere accentate in UTF-8 (altrimenti,
    // per esempio in Latin-1, ogni byte alto è un tasto).
    explicit lettore_tasti(sorgente_byte &sorgente, bool utf8 = true);

    // Legge un tasto intero, con tutto quello che gli arriva subito dietro
    // (un testo incollato vale un tasto); le ripetizioni di un tasto tenuto
    // giù non contano. false se non arriva nessun byte.
    bool leggi_tasto();

    // Butta quel che arriva finché non passano quei millisecondi di silenzio.
    void scarta_fino_al_silenzio(int millisecondi);

  private:
    bool prossimo(unsigned char &byte, int limite_ms);
    bool seguito(unsigned char &byte);
    void restituisci(unsigned char byte);
    void resto_del_tasto(unsigned char byte);
    void resto_csi();
    void resto_ss3();
    void resto_stringa();
    void resto_incollato();
    void resto_utf8(unsigned char primo);

    sorgente_byte &sorgente_;
    const bool utf8_;
    // Un byte letto che non era del tasto: apre il prossimo.
    bool sospeso_ = false;
    unsigned char byte_sospeso_ = 0;
    long long arrivo_sospeso_ = 0;
    // Il tasto che si sta leggendo.
    std::string tasto_;
    long long ultimo_arrivo_ = 0;
    long long penultimo_arrivo_ = 0;
    bool scaduto_ = false;
    bool in_incollato_ = false;
    // Il tasto di prima, per riconoscerne le ripetizioni.
    std::string precedente_;
    long long fine_precedente_ = 0;
};

#endif
