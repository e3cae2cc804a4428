// Che cos'è un tasto premuto, visto come byte che arrivano dal terminale
// (POSIX). Qui solo la grammatica dei byte: da dove vengono lo dice la
// sorgente, quando un tasto conta lo dicono le regole comuni a ogni console.
#ifndef PUNTATORI_TASTO_H
#define PUNTATORI_TASTO_H

#include <string>

#include "regole_tasti.h"

// Da dove arrivano i byte: il terminale vero, o una tabella nelle prove.
class sorgente_byte {
  public:
    virtual ~sorgente_byte() = default;
    // Il prossimo byte, se arriva entro quei millisecondi (-1: senza
    // limite). false se non arriva, a fine input o per un errore.
    virtual bool leggi(unsigned char &byte, int millisecondi) = 0;
    // L'orologio dei tasti (orologio_ms in regole_tasti.h): quello vero, o
    // quello finto delle prove.
    virtual long long orologio_ms() = 0;
};

// Il limite tra due byte dello stesso tasto: via ssh i byte di una sequenza
// possono arrivare separati, ma un byte che arriva più tardi di così è
// sempre un tasto nuovo.
const int attesa_seguito_ms = 100;

// Dentro un incollato racchiuso si aspetta di più la chiusura: un
// incollato lungo può fermarsi a metà, ed è sempre un tasto solo.
const int attesa_incollato_ms = 1000;

class lettore_tasti {
  public:
    // utf8: il terminale manda le lettere accentate in UTF-8 (altrimenti,
    // per esempio in Latin-1, ogni byte alto è un tasto).
    explicit lettore_tasti(sorgente_byte &sorgente, bool utf8 = true);

    // Legge un tasto intero, e torna appena c'è: quel che gli arriva subito
    // dietro (un testo incollato vale un tasto) si butta alla lettura dopo,
    // a schermata già scritta; le ripetizioni di un tasto tenuto giù non
    // contano. false se non arriva nessun byte.
    bool leggi_tasto();

    // Alla prima pausa: quel che è arrivato prima della prima schermata non
    // vale (si butta), e il tasto che ha avviato la lezione, forse ancora
    // giù, manda solo ripetizioni.
    void prima_pausa(const std::string &tasto_di_avvio);

    // Dopo l'ultimo tasto: butta le sue copie finché la ripetizione può
    // partire o continuare, poi quel che si scrive (scarta_fino_alla_quiete).
    void scarta_alla_fine();

  private:
    bool prossimo(unsigned char &byte, int limite_ms);
    bool prossimo_entro(unsigned char &byte, long long scadenza);
    bool tasto_entro(long long scadenza);
    bool seguito(unsigned char &byte);
    void restituisci(unsigned char byte);
    void resto_del_tasto(unsigned char byte);
    void resto_csi();
    void resto_ss3();
    void resto_stringa();
    void resto_incollato();
    void resto_utf8(unsigned char primo);
    void coda_del_tasto_prima();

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
    // La raffica dell'ultimo tasto tornato può continuare: quando è tornato.
    bool coda_aperta_ = false;
    long long tornato_ = 0;
    // Oltre questo momento non si aspetta nessun byte (-1: nessun limite).
    long long fine_lettura_ = -1;
    regola_ripetizioni ripetizioni_;
};

#endif
