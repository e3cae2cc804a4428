// Che cos'è un tasto premuto, visto come byte che arrivano dal terminale.
// Qui solo la grammatica: da dove vengono i byte lo dice la sorgente.
#ifndef PUNTATORI_TASTO_H
#define PUNTATORI_TASTO_H

#include <algorithm>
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

// Lo stesso tasto di nuovo entro questo tempo dalla copia prima è la
// ripetizione automatica di un tasto tenuto giù (la più lenta è di circa 10
// al secondo), non una persona che lo preme di nuovo.
const int attesa_ripetizione_ms = 100;

// A fine lezione il tasto dell'ultima pausa può essere ancora giù, e la sua
// ripetizione parte anche 660 ms dopo la pressione: le sue copie si buttano
// finché non ne arriva nessuna per tanto così, poi tutto fino al silenzio,
// ma mai più a lungo del massimo.
const int attesa_fine_copie_ms = 700;
const int attesa_fine_massima_ms = 3000;

// Quando un tasto conta: la stessa regola per ogni console, che i tasti
// arrivino come byte (POSIX) o come eventi (Windows). Una copia dell'ultimo
// tasto è una ripetizione se arriva entro attesa_ripetizione_ms dalla copia
// prima, o se era già in coda: chi legge in ritardo (una macchina carica, la
// lezione ferma) trova le ripetizioni accumulate, e non sono pressioni nuove.
// Il tempo che conta è quello della lettura che trova il tasto.
class regola_ripetizioni {
  public:
    // Fino a quando aspettare una copia (sull'orologio di chi legge); -1 se
    // il tasto di prima è già stato lasciato.
    long long scadenza() const
    {
        return lasciato_ ? -1 : arrivo_ + attesa_ripetizione_ms;
    }
    // L'attesa fino alla scadenza è finita senza nulla in coda: il tasto di
    // prima è stato lasciato, e una sua copia è una pressione nuova.
    void silenzio()
    {
        lasciato_ = true;
    }
    // Un tasto letto prima della scadenza, o dopo il silenzio: vero se conta.
    bool conta(const std::string &tasto, long long arrivo)
    {
        const bool copia = !lasciato_ && tasto == precedente_;
        segue(tasto, arrivo);
        return !copia;
    }
    // Il tasto è una copia dell'ultimo letto.
    bool copia(const std::string &tasto) const
    {
        return tasto == precedente_;
    }
    // Un tasto arrivato dietro a uno che conta (un incollato, una raffica):
    // non conta, ma le copie si confrontano con lui.
    void segue(const std::string &tasto, long long arrivo)
    {
        precedente_ = tasto;
        arrivo_ = arrivo;
        lasciato_ = false;
    }

  private:
    std::string precedente_;
    long long arrivo_ = 0;
    bool lasciato_ = true;
};

// La fine della lezione, la stessa per ogni console: le copie dell'ultimo
// tasto finché la sua ripetizione automatica può ancora partire, poi tutto
// fino al silenzio, in tutto al più attesa_fine_massima_ms da adesso.
// prossimo(scadenza, copia, arrivo) legge un tasto (o un evento) se arriva
// entro la scadenza, e dice se è una copia dell'ultimo tasto e quando è
// arrivato. ultimo_arrivo: quando è arrivato l'ultimo tasto letto.
template <typename Prossimo>
void scarta_fino_alla_quiete(long long adesso, long long ultimo_arrivo, Prossimo prossimo)
{
    const long long fine = adesso + attesa_fine_massima_ms;
    long long ultima_copia = ultimo_arrivo;
    bool copia = false;
    while (prossimo(std::min(ultima_copia + attesa_fine_copie_ms, fine), copia, ultimo_arrivo)) {
        if (copia)
            ultima_copia = ultimo_arrivo;
    }
    while (prossimo(std::min(ultimo_arrivo + attesa_seguito_ms, fine), copia, ultimo_arrivo)) {
    }
}

class lettore_tasti {
  public:
    // utf8: il terminale manda le lettere accentate in UTF-8 (altrimenti,
    // per esempio in Latin-1, ogni byte alto è un tasto).
    explicit lettore_tasti(sorgente_byte &sorgente, bool utf8 = true);

    // Legge un tasto intero, con tutto quello che gli arriva subito dietro
    // (un testo incollato vale un tasto); le ripetizioni di un tasto tenuto
    // giù non contano. false se non arriva nessun byte.
    bool leggi_tasto();

    // Dopo l'ultimo tasto: butta le sue copie finché non ne arriva nessuna
    // per attesa_fine_copie_ms, poi tutto fino a attesa_seguito_ms di
    // silenzio, in tutto al più attesa_fine_massima_ms.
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
    // Oltre questo momento non si aspetta nessun byte (-1: nessun limite).
    long long fine_lettura_ = -1;
    regola_ripetizioni ripetizioni_;
};

#endif
