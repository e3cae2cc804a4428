// Solo per la pagina: la copia della lezione che la vista per la classe
// legge chiama queste funzioni (le aggiunge cmake/strumenta_lezione.py). Le
// righe di main eseguite e le variabili vive arrivano alla pagina a ogni
// pausa, lette dalla memoria vera del programma.
#ifndef PUNTATORI_REGISTRO_WEB_H
#define PUNTATORI_REGISTRO_WEB_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <type_traits>

// Le righe da..a di main eseguite dalla pausa prima, per la pagina.
void puntatori_segna_righe(int da, int a) noexcept;
// Quante pause ha fatto la lezione, e la riga che sta eseguendo: se il
// programma si ferma, la pagina dice dove.
extern unsigned puntatori_pause;
extern int puntatori_riga_corrente;
// Ogni tanto, durante un calcolo lungo, il testo già scritto va al
// terminale: il programma non torna alla pagina finché non si ferma.
extern unsigned puntatori_conto;
void puntatori_ogni_tanto() noexcept;

// Le righe da..a di main stanno per essere eseguite. Un ciclo le ripete
// milioni di volte: ogni punto della lezione si segna una volta per pausa,
// e le altre costano un confronto.
template <int da, int a> [[gnu::always_inline]] inline void puntatori_riga() noexcept
{
    static unsigned segnata = ~0u;
    puntatori_riga_corrente = da;
    if (--puntatori_conto == 0)
        puntatori_ogni_tanto();
    if (segnata != puntatori_pause) {
        segnata = puntatori_pause;
        puntatori_segna_righe(da, a);
    }
}

// Prima che la lezione legga da std::cin: le righe che servono si leggono
// dal terminale (parola: la lettura salta gli spazi, come cin >> n).
std::istream &puntatori_leggendo(std::istream &flusso, bool parola) noexcept;

// Il programma si ferma (tipo 1: un puntatore nullo, 2: memoria che non
// esiste) alla riga data, come un programma nel terminale per il segnale.
[[noreturn]] void puntatori_guasto(int tipo, int riga) noexcept;

// Nel WebAssembly l'indirizzo 0 è memoria come un'altra: *p con p nullo
// leggerebbe e scriverebbe senza errori, e la lezione insegnerebbe il
// contrario del vero. Il compilatore controlla che p non sia nullo proprio
// dove si usa (cmake/web.cmake); qui, sulle dereferenziazioni di main, si
// controlla anche il resto: p[i] con p nullo, un indirizzo appena sopra lo
// zero, uno oltre la memoria. I primi 1024 byte non sono di nessuno.
// nullo_altrove: di p nullo si accorge già il compilatore, che sa dire se
// è una lettura o una scrittura.
template <typename T>
inline T *puntatori_controlla(T *puntatore, int riga, bool nullo_altrove) noexcept
{
    const auto indirizzo = reinterpret_cast<std::uintptr_t>(puntatore);
    if (indirizzo < 1024u && !(indirizzo == 0 && nullo_altrove))
        puntatori_guasto(1, riga);
    if (indirizzo >= static_cast<std::uint64_t>(__builtin_wasm_memory_size(0)) * 65536u)
        puntatori_guasto(2, riga);
    return puntatore;
}

// Com'è fatta una variabile, per chi ne legge i byte: "i4" un intero di 4
// byte con segno, "u2" senza (unsigned char e signed char sono interi di un
// byte: 200 è 200, non -56), "c1" un char, "b" un bool, "f8" un double,
// "p" e quel che punta, "a3," e l'elemento di un array di 3; "?" quel che la
// vista non disegna (una struct, una classe, un riferimento).
template <typename T> std::string puntatori_descrizione()
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_reference_v<U> || std::is_function_v<U>)
        return "?";
    else if constexpr (std::is_same_v<U, bool>)
        return "b";
    else if constexpr (std::is_same_v<U, char>)
        return "c1";
    else if constexpr (std::is_integral_v<U>)
        return (std::is_signed_v<U> ? "i" : "u") + std::to_string(sizeof(U));
    else if constexpr (std::is_floating_point_v<U> && sizeof(U) <= 8)
        return "f" + std::to_string(sizeof(U));
    else if constexpr (std::is_pointer_v<U>)
        return "p" + puntatori_descrizione<std::remove_pointer_t<U>>();
    else if constexpr (std::is_array_v<U> && std::rank_v<U> == 1 && std::extent_v<U> > 0)
        return "a" + std::to_string(std::extent_v<U>) + "," +
               puntatori_descrizione<std::remove_extent_t<U>>();
    else
        return "?";
}

// Una variabile di main viva: il suo numero, dove sta, quanti byte, e la
// sua descrizione (una stringa C; 0 se il posto è vuoto). La copia annotata
// della lezione ha un posto per ogni variabile di main
// (cmake/strumenta_lezione.py); la pagina ne legge i byte a ogni pausa.
struct puntatori_viva {
    std::uint32_t numero;
    std::uint32_t indirizzo;
    std::uint32_t dimensione;
    std::uint32_t descrizione;
};
extern puntatori_viva puntatori_vive[];
extern const int puntatori_quante_vive;
// Per ogni variabile, l'ultima volta che è nata: il numero della pausa dopo.
extern unsigned puntatori_nate[];
extern unsigned puntatori_pause;

// Una variabile di main, viva da quando la si registra a quando finisce il
// suo blocco (e questo oggetto con lei). Registrarla e dimenticarla sono
// due scritture nella tabella: un ciclo di milioni di giri con una
// variabile dentro non le sente. Niente qui lancia eccezioni: con le
// eccezioni di JavaScript ogni chiamata che potrebbe lanciarne, dentro un
// blocco con oggetti da distruggere, passa da JavaScript.
class puntatori_registrata {
  public:
    puntatori_registrata(int numero, const void *indirizzo, std::size_t dimensione,
                         const char *descrizione) noexcept
        : posto(puntatori_vive[numero]), prima(posto)
    {
        puntatori_nate[numero] = puntatori_pause + 1;
        posto = {static_cast<std::uint32_t>(numero),
                 static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(indirizzo)),
                 static_cast<std::uint32_t>(dimensione),
                 static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(descrizione))};
    }
    // Torna com'era: vuoto, o la stessa variabile di una chiamata più fuori.
    ~puntatori_registrata()
    {
        posto = prima;
    }
    puntatori_registrata(const puntatori_registrata &) = delete;
    puntatori_registrata &operator=(const puntatori_registrata &) = delete;

  private:
    puntatori_viva &posto;
    puntatori_viva prima;
};

template <typename D, typename T>
puntatori_registrata puntatori_registra(int numero, T &variabile) noexcept
{
    static const std::string descrizione = puntatori_descrizione<D>();
    // Di un riferimento non si leggono i byte: sono quelli di un'altra.
    if constexpr (std::is_reference_v<D>)
        return {numero, nullptr, 0, descrizione.c_str()};
    else
        return {numero,
                const_cast<const void *>(
                    static_cast<const volatile void *>(__builtin_addressof(variabile))),
                sizeof(T), descrizione.c_str()};
}

// Vive quanto main: quando finisce, la lezione è finita.
class puntatori_lezione {
  public:
    puntatori_lezione() = default;
    ~puntatori_lezione();
    puntatori_lezione(const puntatori_lezione &) = delete;
    puntatori_lezione &operator=(const puntatori_lezione &) = delete;
};

#endif
