// Quando un tasto conta: le regole uguali per ogni console, che i tasti
// arrivino come byte (POSIX, tasto.h) o come eventi (Windows). Ogni console
// le legge col suo orologio dei tasti, orologio_ms: millisecondi che vanno
// solo avanti, e il momento d'arrivo di un tasto è quello della lettura che
// lo trova.
#ifndef PUNTATORI_REGOLE_TASTI_H
#define PUNTATORI_REGOLE_TASTI_H

#include <algorithm>
#include <string>

// Quanto silenzio dopo un tasto chiude ciò che gli arriva dietro: una
// raffica di caratteri (un incollato, un lettore di codici a barre, un
// tasto macro, il "digita gli appunti" di un desktop remoto) arriva con
// buchi fino a qualche decina di millisecondi, ed è una pressione sola.
// Una raffica a 40 ms a carattere, che su una macchina carica o sotto
// Wine arriva con buchi fino a 60 ms, sta dentro il limite con margine;
// due tasti diversi premuti a meno di 70 ms l'uno dall'altro contano una
// volta: è il lato giusto su cui sbagliare.
const int attesa_coda_ms = 70;

// La raffica di un tasto si butta alla lettura dopo, a schermata scritta.
// Quel che è arrivato mentre la lezione la scriveva è della raffica, se la
// lezione è tornata entro tanto così; se no (ha letto una riga, ha
// calcolato a lungo) la raffica è finita da un pezzo.
const int via_per_una_schermata_ms = 1000;

// Fin quando si butta la raffica dell'ultimo tasto (arrivato all'ultimo),
// alla lettura che comincia adesso, con la lezione tornata da lui a tornato;
// gia_in_coda: quel che è in coda non ha un suo momento d'arrivo.
inline long long fine_della_raffica(long long ultimo, long long adesso, long long tornato,
                                    bool gia_in_coda = true)
{
    const long long scadenza = ultimo + attesa_coda_ms;
    if (gia_in_coda && adesso - tornato <= via_per_una_schermata_ms)
        return std::max(scadenza, adesso);
    return scadenza;
}

// Alla prima pausa, quel che arriva entro tanto così non è una risposta
// alla prima schermata: è stato premuto prima (un secondo Invio all'avvio)
// e una console che legge un terminale (Wine) lo consegna solo adesso.
const int attesa_prima_schermata_ms = 150;

// Quando una copia dell'ultimo tasto è la ripetizione automatica di un
// tasto tenuto giù, e non una persona che lo preme di nuovo. Il terminale
// ripete senza dire che il tasto è giù; la prima ripetizione parte dopo un
// ritardo (da 250 a 1000 ms, quello che Windows e X lasciano scegliere), le
// altre col periodo (fino a 500 ms, 2 al secondo, per chi ha bisogno di
// tempo), in ritardo o a grappoli (ssh, un terminale fermo un momento).
// - Una copia entro attesa_ripetizione_ms dalla pressione è un rimbalzo.
// - La seconda copia conta: è la prima ripetizione o una seconda
//   pressione (due pressioni a 150 o a 400 ms sono due schermate).
// - Dalla terza in poi, una copia che arriva entro attesa_fila_ms dalla
//   copia prima è una ripetizione, qualunque fosse il ritardo: un tasto
//   tenuto giù fa al più due schermate. Tre pressioni allo stesso ritmo,
//   più svelte di così, ne fanno due: meglio che una schermata persa.
const int attesa_ripetizione_ms = 100;
const int ritmo_massimo_ms = 500;
// Il margine per una macchina carica, che legge in ritardo.
const int margine_ritmo_ms = 150;
const int attesa_fila_ms = ritmo_massimo_ms + margine_ritmo_ms;
// La prima ripetizione parte fino a 1 s dopo la pressione, e arriva fino a
// 150 ms più tardi su una macchina carica.
const int attesa_prima_ripetizione_ms = 1150;

// A fine lezione: le copie dell'ultimo tasto si buttano finché arrivano,
// fino a attesa_prima_ripetizione_ms dall'ultima; quel che si scrive si
// butta fino a attesa_battitura_ms di silenzio, così un comando non arriva
// a metà alla shell; mai più a lungo di attesa_fine_massima_ms dalla fine.
const int attesa_battitura_ms = 1000;
const int attesa_fine_massima_ms = 30000;

// Quanto aspettare, dopo una copia, la prossima perché sia una ripetizione:
// serie è quante copie dello stesso tasto sono arrivate in fila.
inline long long finestra_ripetizione(int serie)
{
    return serie >= 2 ? attesa_fila_ms : attesa_ripetizione_ms;
}

// La regola delle ripetizioni, per tutta la lezione. Una copia dell'ultimo
// tasto è una ripetizione se arriva entro la sua finestra dalla copia
// prima, o se era già in coda: chi legge in ritardo (una macchina carica, la
// lezione ferma) trova le ripetizioni accumulate, e non sono pressioni
// nuove.
class regola_ripetizioni {
  public:
    // Fino a quando aspettare una copia (sull'orologio dei tasti); -1 se il
    // tasto di prima è già stato lasciato.
    long long scadenza() const
    {
        return lasciato_ ? -1 : std::max(arrivo_ + finestra_ripetizione(serie_), prima_copia_);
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
        // Una copia buttata perché poteva essere la ripetizione del tasto
        // che ha avviato la lezione apre la sua fila: se era una persona, la
        // sua prossima pressione conta.
        const bool dell_avvio = copia && prima_copia_ >= 0 && arrivo <= prima_copia_;
        segue(tasto, arrivo);
        if (dell_avvio)
            serie_ = 1;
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
        const long long buco = arrivo - arrivo_;
        const long long in_fila = serie_ >= 2 ? attesa_fila_ms : attesa_prima_ripetizione_ms;
        serie_ = tasto == precedente_ && buco <= in_fila ? serie_ + 1 : 1;
        prima_copia_ = -1;
        precedente_ = tasto;
        arrivo_ = arrivo;
        lasciato_ = false;
    }

  private:
    std::string precedente_;
    long long arrivo_ = 0;
    int serie_ = 0;
    long long prima_copia_ = -1;
    bool lasciato_ = true;
};

// Quel che prossimo ha letto alla fine della lezione.
enum class letto_alla_fine {
    niente,  // un evento che non è un tasto (un rilascio, il mouse): si butta
    copia,   // una copia dell'ultimo tasto
    scritto, // qualcuno scrive
};

// La fine della lezione, la stessa per ogni console: quel che resta si butta,
// e nulla arriva alla shell. Prima le copie dell'ultimo tasto, finché
// arrivano, fino a attesa_prima_ripetizione_ms dall'ultima (la prima
// ripetizione può partire fino a tanto così dalla pressione); poi, se
// qualcuno scrive, tutto fino a attesa_battitura_ms di silenzio; mai oltre
// attesa_fine_massima_ms da adesso.
// prossimo(scadenza, arrivo) legge un tasto (o un evento) se arriva entro
// la scadenza, e dice che cos'è e quando è arrivato; false se non arriva.
// ultimo_arrivo: quando è arrivato l'ultimo tasto letto.
template <typename Prossimo>
void scarta_fino_alla_quiete(long long adesso, long long ultimo_arrivo, Prossimo prossimo)
{
    const long long fine = adesso + attesa_fine_massima_ms;
    long long scadenza = ultimo_arrivo + attesa_prima_ripetizione_ms;
    long long arrivo = ultimo_arrivo;
    letto_alla_fine letto = letto_alla_fine::niente;
    bool scritto = false;
    while (!scritto && prossimo(std::min(scadenza, fine), letto, arrivo)) {
        if (letto == letto_alla_fine::copia)
            scadenza = arrivo + attesa_prima_ripetizione_ms;
        scritto = letto == letto_alla_fine::scritto;
    }
    long long ultimo_scritto = arrivo;
    while (scritto && prossimo(std::min(ultimo_scritto + attesa_battitura_ms, fine), letto, arrivo))
        if (letto != letto_alla_fine::niente)
            ultimo_scritto = arrivo;
}

#endif
