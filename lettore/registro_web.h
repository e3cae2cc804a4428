// Solo per la pagina: la copia della lezione che la vista per la classe
// legge chiama queste funzioni (le aggiunge lettore/strumenta_lezione.py;
// lettore/LEGGIMI.md dice come si parlano le due parti). Le
// righe eseguite, le chiamate con le loro variabili, lo heap e le struct
// arrivano alla pagina a ogni pausa, letti dalla memoria vera del
// programma.
#ifndef PUNTATORI_REGISTRO_WEB_H
#define PUNTATORI_REGISTRO_WEB_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <istream>
#include <string>
#include <type_traits>
#include <vector>

// Ogni punto della lezione (un'istruzione, l'intestazione di un ciclo) ha
// il suo numero: quando gira scrive qui il numero della pausa dopo, e la
// pagina sa quali punti hanno girato da una pausa all'altra.
extern unsigned puntatori_siti[];
extern const unsigned puntatori_quanti_siti;
// Quante pause ha fatto la lezione, e la riga che sta eseguendo: se il
// programma si ferma, la pagina dice dove.
extern unsigned puntatori_pause;
// Il numero della prossima pausa: quello che un punto eseguito annota.
extern unsigned puntatori_pausa_dopo;
extern int puntatori_riga_corrente;
// Il file della lezione come lo nomina il compilatore (nullptr senza vista):
// un guasto in un altro file è in una sua intestazione.
extern const char *const puntatori_file_lezione;
// Ogni tanto, durante un calcolo lungo, il testo già scritto va al
// terminale: il programma non torna alla pagina finché non si ferma.
extern unsigned puntatori_conto;
void puntatori_ogni_tanto() noexcept;

// Il posto di una variabile in una chiamata: dove sta, com'è fatta (una
// stringa C), la pausa dopo la quale è nata, e se ha un valore (int n;
// non ne ha finché un'istruzione non la scrive).
struct puntatori_posto {
    std::uint32_t indirizzo;
    std::uint32_t descrizione;
    std::uint32_t nata;
    std::uint32_t scritta;
};

// Una chiamata di una funzione della lezione, sulla pila vera: la
// funzione, il punto che sta eseguendo, i posti delle sue variabili, e la
// chiamata che l'ha chiamata. Tutto il resto sono scritture.
struct puntatori_cornice {
    puntatori_cornice *sotto;
    std::uint32_t funzione;
    std::uint32_t sito;
    std::uint32_t quanti;
    puntatori_posto *primo;
};
extern puntatori_cornice *puntatori_in_cima;

// La chiamata che esce con una scrittura: a ogni return e alla fine del
// corpo la copia annotata rimette in cima quella di sotto. Niente da
// distruggere: con le eccezioni di JavaScript un oggetto da distruggere fa
// passare da JavaScript ogni chiamata che la funzione fa, e una ricorsione
// di qualche centinaio di chiamate finisce la pila del motore. Le chiamate
// che un'eccezione attraversa le toglie il primo passo di chi la prende.
template <unsigned numero_funzione, unsigned numero_posti>
class puntatori_cornice_leggera : public puntatori_cornice {
  public:
    puntatori_cornice_leggera() noexcept
        : puntatori_cornice{puntatori_in_cima, numero_funzione, ~0u, numero_posti, nullptr}
    {
        primo = posti;
        puntatori_in_cima = this;
    }
    puntatori_cornice_leggera(const puntatori_cornice_leggera &) = delete;
    puntatori_cornice_leggera &operator=(const puntatori_cornice_leggera &) = delete;

    puntatori_posto posti[numero_posti]{};
};

// La chiamata che se ne va da sé, anche per un'eccezione: per le funzioni
// dove quel che esce con il return vive ancora dopo la scrittura (un
// oggetto restituito, le variabili da distruggere, i temporanei), e lì la
// chiamata deve restare in cima finché non sono finiti.
template <unsigned numero_funzione, unsigned numero_posti>
class puntatori_cornice_di : public puntatori_cornice_leggera<numero_funzione, numero_posti> {
  public:
    ~puntatori_cornice_di()
    {
        puntatori_in_cima = this->sotto;
    }
};

// L'uscita di una chiamata leggera: return; e la fine del corpo...
[[gnu::always_inline]] inline void puntatori_esce(puntatori_cornice &cornice) noexcept
{
    puntatori_in_cima = cornice.sotto;
}
// ...e return valore;, dopo averlo calcolato: le chiamate che il calcolo
// fa (una ricorsione) stanno sopra questa.
template <class tipo>
[[gnu::always_inline]] inline tipo puntatori_ritorna(puntatori_cornice &cornice,
                                                     tipo valore) noexcept
{
    puntatori_in_cima = cornice.sotto;
    return static_cast<tipo>(valore);
}

// I posti di una chiamata, e una variabile che da adesso ha un valore: la
// copia annotata nomina solo nomi puntatori_..., che nessuna macro della
// lezione tocca.
template <unsigned numero_funzione, unsigned numero_posti>
[[gnu::always_inline]] inline auto &
puntatori_posti_di(puntatori_cornice_leggera<numero_funzione, numero_posti> &cornice) noexcept
{
    return cornice.posti;
}
[[gnu::always_inline]] inline void puntatori_scritta(puntatori_posto &posto) noexcept
{
    posto.scritta = 1;
}

// Un punto della lezione sta per girare: quattro scritture e un conto. Chi
// fa un passo è la chiamata in cima: quelle sopra, che un'eccezione presa
// qui ha attraversato, non ci sono più.
template <unsigned sito, int riga>
[[gnu::always_inline]] inline void puntatori_passo(puntatori_cornice &cornice) noexcept
{
    puntatori_in_cima = &cornice;
    cornice.sito = sito;
    puntatori_siti[sito] = puntatori_pausa_dopo;
    puntatori_riga_corrente = riga;
    if (--puntatori_conto == 0)
        puntatori_ogni_tanto();
}

// Prima che la lezione legga da std::cin: le righe che servono si leggono
// dal terminale (parola: la lettura salta gli spazi, come cin >> n).
std::istream &puntatori_leggendo(std::istream &flusso, bool parola) noexcept;

// Lo stesso prima di scanf, getchar, fgets di una lezione in C: nello
// standard input del programma, dal terminale, quel che la lettura vuole
// (quante: le conversioni di scanf; 0 un carattere, -1 una riga intera).
void puntatori_leggendo_c(int quante) noexcept;

// Il programma si ferma (tipo 1: un puntatore nullo, 2: memoria che non
// esiste) alla riga data, come un programma nel terminale per il segnale.
[[noreturn]] void puntatori_guasto(int tipo, int riga) noexcept;
// Lo stesso, con le parole date (un blocco reso due volte, ...).
[[noreturn]] void puntatori_ferma(const char *perche, int riga) noexcept;

// Nel WebAssembly l'indirizzo 0 è memoria come un'altra: *p con p nullo
// leggerebbe e scriverebbe senza errori, e la lezione insegnerebbe il
// contrario del vero. Il compilatore controlla che p non sia nullo proprio
// dove si usa (cmake/web.cmake); qui, sulle dereferenziazioni di main, si
// controlla anche il resto: p[i] con p nullo, un indirizzo appena sopra lo
// zero, uno oltre la memoria. I primi 1024 byte non sono di nessuno.
// nullo_altrove: di p nullo si accorge già il compilatore, che sa dire se
// è una lettura o una scrittura.
// via: il passo di un percorso (*p, **pp) che annota l'indirizzo seguito,
// con la pausa dopo la quale l'ha seguito; -1 nessuno.
extern unsigned puntatori_vie[];
extern const unsigned puntatori_quante_vie;
// variabile: per la prima via di un percorso, dove sta la variabile da cui
// parte (in una ricorsione dice quale chiamata l'ha seguito).
// Il puntatore nullo appena visto, con l'istruzione e il nome come li ha
// scritti la lezione: il programma si ferma dicendoli.
struct puntatori_guasto_visto {
    const char *istruzione;
    const char *nome;
    int riga;
};
extern puntatori_guasto_visto puntatori_ultimo_nullo;
// Lo stesso per un divisore intero che vale zero.
extern puntatori_guasto_visto puntatori_ultimo_zero;
template <typename T>
[[gnu::always_inline]] inline T puntatori_divisore(T divisore, const char *istruzione,
                                                   const char *nome, int riga) noexcept
{
    if (divisore == 0)
        puntatori_ultimo_zero = {istruzione, nome, riga};
    return divisore;
}
template <int via, typename T>
[[gnu::always_inline]] inline T *puntatori_controlla(T *puntatore, int riga, bool nullo_altrove,
                                                     const char *istruzione, const char *nome,
                                                     const void *variabile = nullptr) noexcept
{
    const auto indirizzo = reinterpret_cast<std::uintptr_t>(puntatore);
    if constexpr (via >= 0) {
        puntatori_vie[3 * via] = puntatori_pausa_dopo;
        puntatori_vie[3 * via + 1] = static_cast<std::uint32_t>(indirizzo);
        puntatori_vie[3 * via + 2] =
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(variabile));
    }
    if (indirizzo == 0)
        puntatori_ultimo_nullo = {istruzione, nome, riga};
    if (indirizzo < 1024u && !(indirizzo == 0 && nullo_altrove))
        puntatori_guasto(1, riga);
    if (indirizzo >= static_cast<std::uint64_t>(__builtin_wasm_memory_size(0)) * 65536u)
        puntatori_guasto(2, riga);
    return puntatore;
}

// p[i] = ..., con p l'inizio di un blocco dello heap della lezione: un
// indice fuori dal blocco ferma il programma alla riga, prima di scrivere.
void puntatori_nel_blocco_di(const void *inizio, long long indice, std::size_t elemento, int riga,
                             const char *nome) noexcept;
template <typename T, typename I>
[[gnu::always_inline]] inline I puntatori_nel_blocco(const T *inizio, I indice, int riga,
                                                     const char *nome) noexcept
{
    puntatori_nel_blocco_di(inizio, static_cast<long long>(indice), sizeof(T), riga, nome);
    return indice;
}

// voti[i] = ...: un indice fuori da un array di n elementi ferma il
// programma alla riga, prima di scrivere.
[[noreturn]] void puntatori_fuori(long long indice, unsigned long long elementi, int riga,
                                  const char *nome) noexcept;
template <unsigned long long elementi, typename I>
[[gnu::always_inline]] inline I puntatori_dentro(I indice, int riga, const char *nome) noexcept
{
    if constexpr (std::is_signed_v<I>) {
        if (indice < 0)
            puntatori_fuori(static_cast<long long>(indice), elementi, riga, nome);
    }
    if (static_cast<unsigned long long>(indice) >= elementi)
        puntatori_fuori(static_cast<long long>(indice), elementi, riga, nome);
    return indice;
}

// Com'è fatta una variabile, per chi ne legge i byte: una descrizione ("i4",
// "pi4", "a3,i4", "s2", ...; tutte in lettore/LEGGIMI.md).
template <typename T, typename = void> struct puntatori_ha_struttura : std::false_type {
};
template <typename T>
struct puntatori_ha_struttura<T, std::void_t<decltype(T::puntatori_struttura())>> : std::true_type {
};

// Una std::string e un std::vector si disegnano come il loro testo e i
// loro elementi: la fotografia ne legge il buffer (che è loro) con
// data() e size(), mai i campi interni della libreria.
template <typename T> struct puntatori_e_vettore : std::false_type {
};
template <typename T, typename A>
struct puntatori_e_vettore<std::vector<T, A>> : std::bool_constant<!std::is_same_v<T, bool>> {
};

template <typename T> std::string puntatori_descrizione()
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_reference_v<U>)
        return "r" + puntatori_descrizione<std::remove_reference_t<U>>();
    else if constexpr (std::is_function_v<U>)
        return "F";
    else if constexpr (std::is_void_v<U>)
        return "?0";
    else if constexpr (std::is_same_v<U, bool>)
        return "b";
    else if constexpr (std::is_same_v<U, char>)
        return "c1";
    else if constexpr (std::is_enum_v<U>)
        return puntatori_descrizione<std::underlying_type_t<U>>();
    else if constexpr (std::is_integral_v<U>)
        return (std::is_signed_v<U> ? "i" : "u") + std::to_string(sizeof(U));
    else if constexpr (std::is_floating_point_v<U> && sizeof(U) <= 8)
        return "f" + std::to_string(sizeof(U));
    else if constexpr (std::is_pointer_v<U>)
        return "p" + puntatori_descrizione<std::remove_pointer_t<U>>();
    else if constexpr (std::is_array_v<U> && std::extent_v<U> > 0)
        return "a" + std::to_string(std::extent_v<U>) + "," +
               puntatori_descrizione<std::remove_extent_t<U>>();
    else if constexpr (puntatori_ha_struttura<U>::value)
        return "s" + std::to_string(U::puntatori_struttura());
    else if constexpr (std::is_same_v<U, std::string>)
        return "t" + std::to_string(sizeof(U));
    else if constexpr (puntatori_e_vettore<U>::value)
        return "v" + std::to_string(sizeof(U)) + "," +
               puntatori_descrizione<typename U::value_type>();
    else
        return "?" + std::to_string(sizeof(U));
}

// Il buffer di una std::string (col terminatore) o di un std::vector.
using puntatori_lettore = void (*)(const void *oggetto, std::uint32_t &dati, std::uint32_t &byte);
template <typename T>
void puntatori_leggi_contenitore(const void *oggetto, std::uint32_t &dati, std::uint32_t &byte)
{
    const T &contenitore = *static_cast<const T *>(oggetto);
    dati = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(contenitore.data()));
    byte = static_cast<std::uint32_t>(contenitore.size() * sizeof(typename T::value_type) +
                                      (std::is_same_v<T, std::string> ? 1 : 0));
}
void puntatori_nuovo_contenitore(const char *descrizione, puntatori_lettore lettore);

// La stessa, fatta una volta per tipo: una stringa C che resta.
template <typename T> const char *puntatori_descrizione_di()
{
    using U = std::remove_cv_t<T>;
    static const std::string descrizione = puntatori_descrizione<T>();
    if constexpr (std::is_same_v<U, std::string> || puntatori_e_vettore<U>::value) {
        static const bool contenitore =
            (puntatori_nuovo_contenitore(descrizione.c_str(), &puntatori_leggi_contenitore<U>),
             true);
        (void)contenitore;
    }
    return descrizione.c_str();
}

// La stessa, pronta prima di main: una variabile da leggere, non una
// funzione da chiamare a ogni giro di un ciclo.
template <typename T>
inline const char *const puntatori_descrizione_v = puntatori_descrizione_di<T>();

// Una struct della lezione: la copia annotata le aggiunge un metodo che la
// descrive la prima volta che serve (il compilatore sa dove sta ogni
// campo). La sua descrizione è "s" e il numero che riceve qui.
struct puntatori_campo {
    const char *nome;
    std::size_t posizione;
    const char *(*descrizione)();
};
int puntatori_nuova_struttura(const char *nome, std::size_t dimensione,
                              std::initializer_list<puntatori_campo> campi) noexcept;

// Una variabile della lezione nasce: il suo posto nella chiamata la
// ricorda. Nessun oggetto da distruggere: la pagina sa fin dove arriva il
// suo blocco.
template <typename D, typename T>
[[gnu::always_inline]] inline void puntatori_registra(puntatori_posto &posto, T &variabile,
                                                      bool scritta) noexcept
{
    posto.indirizzo =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(const_cast<const void *>(
            static_cast<const volatile void *>(__builtin_addressof(variabile)))));
    posto.descrizione =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(puntatori_descrizione_v<D>));
    posto.nata = puntatori_pausa_dopo;
    posto.scritta = scritta;
}

// Le variabili globali della lezione e le sue funzioni (un puntatore a
// funzione le nomina): tabelle in fondo alla copia annotata.
struct puntatori_globale {
    const void *indirizzo;
    const char *(*descrizione)();
};
// Una static di una funzione ha il suo posto qui dalla prima volta che la
// sua dichiarazione gira; prima è vuoto.
extern puntatori_globale puntatori_globali[];
extern const unsigned puntatori_quante_globali;
struct puntatori_funzione_nota {
    std::uintptr_t valore;
    const char *nome;
};
extern const puntatori_funzione_nota puntatori_funzioni_note[];
extern const unsigned puntatori_quante_funzioni_note;

// Lo heap della lezione: ogni blocco che il suo codice prende (new, new[],
// malloc, calloc, realloc) e quando lo rende (delete, free). come: 0 new,
// 1 new[], 2 malloc, 3 calloc, 4 realloc. in: dove sta la variabile che lo
// riceve (p = new ...), da: quella che lo rende (delete p), se il codice lo
// dice. Un blocco reso male (due volte, una variabile, a metà) ferma il
// programma alla riga, prima di renderlo.
void puntatori_nato(const void *blocco, std::size_t dimensione, const char *descrizione, int riga,
                    int come, const void *in = nullptr) noexcept;
void puntatori_liberato(const void *blocco, int riga, const void *da = nullptr) noexcept;
void puntatori_controlla_reso(const void *blocco, int riga) noexcept;
// new T[n]: quanti elementi, annotato mentre si calcola.
extern std::size_t puntatori_ultimi_quanti;
template <typename N> N puntatori_quanti(N quanti) noexcept
{
    puntatori_ultimi_quanti = static_cast<std::size_t>(quanti);
    return quanti;
}
template <typename T>
T *puntatori_nuovo(T *blocco, int riga, bool array, const void *in = nullptr) noexcept
{
    puntatori_nato(blocco, array ? puntatori_ultimi_quanti * sizeof(T) : sizeof(T),
                   puntatori_descrizione_di<T>(), riga, array ? 1 : 0, in);
    return blocco;
}
template <typename T> T *puntatori_libera(T *blocco, int riga, const void *da = nullptr) noexcept
{
    puntatori_liberato(blocco, riga, da);
    return blocco;
}
// La memoria che nessuno ha ancora scritto (new senza valore, malloc, la
// parte nuova di realloc) ha questo byte in ogni posto, come negli heap di
// prova dei compilatori: la vista la dice non inizializzata. Un valore
// scritto che sia fatto solo di questi byte la vista lo confonde con lei.
const unsigned char puntatori_mai_scritto = 0xCD;
// Quanti byte ha un blocco vivo della lezione (0 se non è suo).
std::size_t puntatori_dimensione(const void *blocco) noexcept;
template <int riga> struct puntatori_heap {
    static void *malloc(std::size_t dimensione, const void *in = nullptr) noexcept
    {
        void *blocco = std::malloc(dimensione);
        if (blocco != nullptr)
            std::memset(blocco, puntatori_mai_scritto, dimensione);
        puntatori_nato(blocco, dimensione, nullptr, riga, 2, in);
        return blocco;
    }
    static void *calloc(std::size_t quanti, std::size_t dimensione,
                        const void *in = nullptr) noexcept
    {
        void *blocco = std::calloc(quanti, dimensione);
        puntatori_nato(blocco, quanti * dimensione, nullptr, riga, 3, in);
        return blocco;
    }
    static void *realloc(void *vecchio, std::size_t dimensione, const void *in = nullptr) noexcept
    {
        puntatori_controlla_reso(vecchio, riga);
        // Di un blocco che non è della lezione non si sa quanto fosse: la
        // parte nuova resta com'è, mai detta non scritta.
        const std::size_t prima = vecchio == nullptr ? 0 : puntatori_dimensione(vecchio);
        const bool noto = vecchio == nullptr || prima != 0;
        void *blocco = std::realloc(vecchio, dimensione);
        if (blocco != nullptr && noto && dimensione > prima)
            std::memset(static_cast<unsigned char *>(blocco) + prima, puntatori_mai_scritto,
                        dimensione - prima);
        if (blocco != nullptr || dimensione == 0)
            puntatori_liberato(vecchio, riga);
        puntatori_nato(blocco, dimensione, nullptr, riga, 4, in);
        return blocco;
    }
    static void free(void *blocco, const void *da = nullptr) noexcept
    {
        puntatori_liberato(blocco, riga, da);
        std::free(blocco);
    }
};

// La memoria dei registri e della fotografia non è quella della lezione:
// un blocco reso due volte, o scritto dopo, guasta lo heap della lezione,
// non la vista.
void *puntatori_prendi(std::size_t byte);
void puntatori_rendi(void *dove, std::size_t byte) noexcept;
template <typename T> struct puntatori_propria {
    using value_type = T;
    puntatori_propria() = default;
    template <typename U> puntatori_propria(const puntatori_propria<U> &) noexcept {}
    T *allocate(std::size_t n)
    {
        return static_cast<T *>(puntatori_prendi(n * sizeof(T)));
    }
    void deallocate(T *dove, std::size_t n) noexcept
    {
        puntatori_rendi(dove, n * sizeof(T));
    }
    template <typename U> bool operator==(const puntatori_propria<U> &) const noexcept
    {
        return true;
    }
    template <typename U> bool operator!=(const puntatori_propria<U> &) const noexcept
    {
        return false;
    }
};
using puntatori_fila = std::vector<std::uint32_t, puntatori_propria<std::uint32_t>>;

// La fotografia del programma adesso, in una fila di interi per la pagina
// (lettore/registro_web.cpp; il formato è in lettore/LEGGIMI.md).
puntatori_fila puntatori_fotografia();

// Vive quanto main: quando finisce, la lezione è finita.
class puntatori_lezione {
  public:
    puntatori_lezione() = default;
    ~puntatori_lezione();
    puntatori_lezione(const puntatori_lezione &) = delete;
    puntatori_lezione &operator=(const puntatori_lezione &) = delete;
};

#endif
