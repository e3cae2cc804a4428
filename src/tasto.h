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

// Alla prima pausa, quel che arriva entro tanto così non è una risposta
// alla prima schermata: è stato premuto prima (un secondo Invio all'avvio)
// e una console che legge un terminale (Wine) lo consegna solo adesso.
const int attesa_prima_schermata_ms = 150;

// Quando una copia dell'ultimo tasto è la ripetizione automatica di un
// tasto tenuto giù, e non una persona che lo preme di nuovo. Il terminale
// ripete i byte senza dire che il tasto è giù; le ripetizioni possono
// arrivare lente (2 al secondo, un'impostazione per chi ha bisogno di
// tempo), in ritardo o a grappoli (ssh, un terminale fermo un momento).
// Una copia entro attesa_ripetizione_ms dalla prima pressione è una
// ripetizione (la più lenta delle ripetizioni veloci).
const int attesa_ripetizione_ms = 100;
// Quando le copie di un tasto arrivano già in fila, un buco fino a tanto
// così continua la fila: un grappolo in ritardo non è una pressione.
const int attesa_fila_ms = 300;
// Una copia che arriva col ritmo della copia prima (al più un terzo più
// tardi) è una ripetizione anche lenta; il ritmo conta fino a questo buco,
// poco più della ripetizione più lenta (2 al secondo). Due pressioni della
// stessa lettera a 300 ms l'una dall'altra contano due volte; una terza,
// con lo stesso ritmo, no: meglio un tasto in più che una schermata persa.
const int ritmo_massimo_ms = 600;

// A fine lezione il tasto dell'ultima pausa può essere ancora giù: la sua
// prima ripetizione parte fino a 1 s dopo la pressione (la più lunga che
// Windows e X lasciano scegliere), e arriva fino a 150 ms più tardi su una
// macchina carica. Le sue copie si buttano finché possono arrivare; quel
// che si scrive dopo si butta fino a attesa_battitura_ms di silenzio, così
// un comando non arriva a metà alla shell; mai più a lungo del massimo.
const int attesa_prima_ripetizione_ms = 1150;
const int attesa_battitura_ms = 1000;
const int attesa_fine_massima_ms = 3000;
// Chi continua a scrivere dopo la fine: si butta al più fino a qui.
const int attesa_battitura_massima_ms = 10000;

// Quanto aspettare la prossima copia di un tasto perché sia una
// ripetizione: in fila, col ritmo della copia prima.
inline long long finestra_ripetizione(bool in_fila, long long buco)
{
    long long finestra = in_fila ? attesa_fila_ms : attesa_ripetizione_ms;
    if (buco >= 0 && buco <= ritmo_massimo_ms)
        finestra = std::max(finestra, buco + buco / 3);
    return finestra;
}

// Quando un tasto conta: la stessa regola per ogni console, che i tasti
// arrivino come byte (POSIX) o come eventi (Windows). Una copia dell'ultimo
// tasto è una ripetizione se arriva entro la sua finestra dalla copia
// prima, o se era già in coda: chi legge in ritardo (una macchina carica, la
// lezione ferma) trova le ripetizioni accumulate, e non sono pressioni
// nuove. Il tempo che conta è quello della lettura che trova il tasto.
class regola_ripetizioni {
  public:
    // Fino a quando aspettare una copia (sull'orologio di chi legge); -1 se
    // il tasto di prima è già stato lasciato.
    long long scadenza() const
    {
        return lasciato_ ? -1
                         : std::max(arrivo_ + finestra_ripetizione(in_fila_, buco_), prima_copia_);
    }
    // La lezione è partita con questo tasto (di solito Invio), forse ancora
    // giù: la sua prima ripetizione può arrivare fino a
    // attesa_prima_ripetizione_ms da adesso, e non conta.
    void partita_con(const std::string &tasto, long long adesso)
    {
        segue(tasto, adesso);
        prima_copia_ = adesso + attesa_prima_ripetizione_ms;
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
        in_fila_ = copia;
        return !copia;
    }
    // Il tasto è una copia dell'ultimo letto.
    bool copia(const std::string &tasto) const
    {
        return tasto == precedente_;
    }
    // Un tasto arrivato dietro a uno che conta (un incollato, una raffica),
    // o una ripetizione: non conta, ma le copie si confrontano con lui.
    void segue(const std::string &tasto, long long arrivo)
    {
        prima_copia_ = -1;
        buco_ = tasto == precedente_ ? arrivo - arrivo_ : -1;
        in_fila_ = tasto == precedente_;
        precedente_ = tasto;
        arrivo_ = arrivo;
        lasciato_ = false;
    }

  private:
    std::string precedente_;
    long long arrivo_ = 0;
    long long buco_ = -1;
    long long prima_copia_ = -1;
    bool in_fila_ = false;
    bool lasciato_ = true;
};

// La fine della lezione, la stessa per ogni console. Prima le copie
// dell'ultimo tasto, finché la sua ripetizione può ancora partire o
// continuare; poi, se qualcuno scrive, tutto fino a attesa_battitura_ms di
// silenzio; poi quel che arriva ancora, fino a attesa_seguito_ms di
// silenzio. Le copie al più per attesa_fine_massima_ms da adesso.
// prossimo(scadenza, copia, arrivo) legge un tasto (o un evento) se arriva
// entro la scadenza, e dice se è una copia dell'ultimo tasto e quando è
// arrivato. ultimo_arrivo: quando è arrivato l'ultimo tasto letto.
// ancora_giu: la console sa che l'ultimo tasto è ancora giù (Windows): la
// sua ripetizione può partire anche più tardi, entro il massimo.
template <typename Prossimo>
void scarta_fino_alla_quiete(long long adesso, long long ultimo_arrivo, Prossimo prossimo,
                             bool ancora_giu = false)
{
    const long long fine = adesso + attesa_fine_massima_ms;
    long long ultima_copia = ultimo_arrivo;
    long long scadenza = ancora_giu ? fine : ultimo_arrivo + attesa_prima_ripetizione_ms;
    long long buco = -1;
    bool copia = false;
    bool scritto = false;
    long long arrivo = ultimo_arrivo;
    while (prossimo(std::min(scadenza, fine), copia, arrivo)) {
        if (!copia) {
            scritto = true;
            break;
        }
        buco = arrivo - ultima_copia;
        ultima_copia = arrivo;
        scadenza = arrivo + finestra_ripetizione(true, buco);
    }
    if (scritto) {
        const long long basta = adesso + attesa_battitura_massima_ms;
        while (prossimo(std::min(arrivo + attesa_battitura_ms, basta), copia, arrivo)) {
        }
    }
    while (prossimo(std::min(arrivo + attesa_seguito_ms, fine), copia, arrivo)) {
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
