// Console nel browser (Emscripten). Il programma gira in un Worker
// (web/lavoratore.js), il terminale è xterm.js, nella pagina: "cls" lo
// pulisce e "pause" aspetta un tasto, che la pagina conta, senza girare a
// vuoto (Asyncify); std::cin legge una riga scritta sul terminale. Il resto
// sta in web/lezione.js.
//
// A ogni pausa la pagina riceve anche la fotografia del programma: i punti
// eseguiti da quella prima, ogni chiamata con le sue variabili, lo heap, e
// la memoria vera: la vista per la classe disegna quella, non le frasi
// della lezione.
#include <emscripten.h>
#include <emscripten/stack.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <vector>

#include "console_piattaforma.h"
#include "registro_web.h"

// Dove finiscono i dati del programma (le globali, le stringhe costanti):
// li mette il linker.
extern "C" char __global_base;
extern "C" char __data_end;

namespace {

// Pulisce lo schermo e porta il cursore in alto a sinistra.
EM_JS(void, pulisci_terminale, (), { Module.puntatori.pulisci(); });

// Aspetta il prossimo tasto; quelli premuti prima sono già in coda.
EM_ASYNC_JS(void, aspetta_tasto, (), { await Module.puntatori.tasto(); });

// La fotografia del programma, in una fila di interi (la legge
// web/lavoratore.js, che ne copia anche la memoria).
EM_JS(void, manda_fotografia, (const std::uint32_t *dati, int quanti),
      { Module.puntatori.fotografia(dati, quanti); });

EM_JS(void, lezione_finita, (), { Module.puntatori.finita(); });

// Il testo scritto e non ancora mandato alla pagina, se aspetta da un poco.
EM_JS(void, manda_testo_fermo, (), { Module.puntatori.ogni_tanto(); });

// Dove il programma tiene la riga di main che sta eseguendo: se si ferma
// (una divisione per zero, un abort) la pagina dice dove.
EM_JS(void, segna_dove_riga, (const int *dove), { Module.puntatori.riga_in(dove); });

// Dove il programma tiene l'ultima chiamata della lezione: se si ferma, la
// fotografia finale si fa più in basso sulla pila, senza scriverci sopra.
EM_JS(void, segna_dove_cima, (puntatori_cornice *const *dove), { Module.puntatori.cima_in(dove); });

// Un controllo sulle dereferenziazioni della lezione è fallito: il
// programma si ferma, come in un terminale per il segnale.
EM_JS(void, ferma_per_guasto, (const char *perche, int riga),
      { Module.puntatori.guasto(UTF8ToString(perche), riga); });

// Fino a quanti byte di una riga scritta sul terminale (a capo compreso).
EM_ASYNC_JS(int, leggi_dal_terminale, (char *dove, int quanti),
            { return await Module.puntatori.leggi(dove, quanti); });

// std::cin legge dal terminale della pagina le righe che la lezione ha
// chiesto prima di leggere (puntatori_leggendo): mentre la libreria legge,
// non si può aspettare lo studente (Asyncify non attraversa la libreria).
class ingresso_terminale : public std::streambuf {
  public:
    // Manca quel che serve: un byte qualunque, o uno che non sia uno spazio
    // (cin >> n salta gli spazi e gli a capo, e ne vuole di più).
    bool manca(bool parola) const
    {
        if (!parola)
            return gptr() == egptr();
        return std::all_of(gptr(), egptr(),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    }

    // Una riga intera in più, dal terminale, dopo quel che resta da
    // leggere; false se non ne arrivano più.
    bool aggiungi_riga()
    {
        std::string testo(gptr(), egptr());
        char pezzo[256];
        int letti = 0;
        do {
            letti = leggi_dal_terminale(pezzo, sizeof pezzo);
            if (letti > 0)
                testo.append(pezzo, static_cast<std::size_t>(letti));
        } while (letti > 0 && pezzo[letti - 1] != '\n');
        const bool aggiunta = testo.size() > static_cast<std::size_t>(egptr() - gptr());
        righe = std::move(testo);
        setg(righe.data(), righe.data(), righe.data() + righe.size());
        return aggiunta;
    }

  protected:
    int_type underflow() override
    {
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

  private:
    std::string righe;
};

// Prima di main, dopo che std::cin c'è.
struct preparazione {
    std::ios_base::Init flussi;
    ingresso_terminale ingresso;
    preparazione()
    {
        segna_dove_riga(&puntatori_riga_corrente);
        segna_dove_cima(&puntatori_in_cima);
        std::cin.rdbuf(&ingresso);
    }
};
preparazione preparata;

// Un blocco preso dallo heap dalla lezione: il suo numero (in ordine di
// nascita), dove, quanti byte, com'è fatto ogni elemento (se il codice lo
// dice), le righe dove è nato e dove è stato reso (0: è ancora suo).
struct blocco {
    std::uint32_t numero;
    std::uint32_t indirizzo;
    std::uint32_t dimensione;
    std::uint32_t descrizione;
    std::uint32_t nato;
    std::uint32_t liberato;
    std::uint32_t come;
};

std::unordered_map<std::uint32_t, blocco> &blocchi()
{
    static std::unordered_map<std::uint32_t, blocco> tutti;
    return tutti;
}

struct struttura {
    const char *nome;
    std::size_t dimensione;
    std::vector<puntatori_campo> campi;
};

std::vector<struttura> &strutture()
{
    static std::vector<struttura> tutte;
    return tutte;
}

// Le descrizioni delle std::string e dei std::vector della lezione, e chi
// ne legge il buffer.
std::unordered_map<std::uint32_t, puntatori_lettore> &contenitori()
{
    static std::unordered_map<std::uint32_t, puntatori_lettore> tutti;
    return tutti;
}

std::uint32_t numero(const void *indirizzo)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(indirizzo));
}

// Una static non ancora nata non ha né indirizzo né descrizione.
std::uint32_t descrizione_globale(unsigned i)
{
    const auto descrivi = puntatori_globali[i].descrizione;
    return descrivi == nullptr ? 0 : numero(descrivi());
}

} // namespace

unsigned puntatori_pause = 0;
unsigned puntatori_pausa_dopo = 1;
int puntatori_riga_corrente = 0;
// Circa un millesimo di secondo di istruzioni della lezione.
const unsigned istruzioni_tra_due_sguardi = 1u << 17;
unsigned puntatori_conto = istruzioni_tra_due_sguardi;

void puntatori_ogni_tanto() noexcept
{
    puntatori_conto = istruzioni_tra_due_sguardi;
    manda_testo_fermo();
}

puntatori_cornice *puntatori_in_cima = nullptr;
std::size_t puntatori_ultimi_quanti = 0;

int puntatori_nuova_struttura(const char *nome, std::size_t dimensione,
                              std::initializer_list<puntatori_campo> campi) noexcept
{
    strutture().push_back({nome, dimensione, campi});
    return static_cast<int>(strutture().size() - 1);
}

void puntatori_nuovo_contenitore(const char *descrizione, puntatori_lettore lettore)
{
    contenitori()[numero(descrizione)] = lettore;
}

void puntatori_nato(const void *indirizzo, std::size_t dimensione, const char *descrizione,
                    int riga, int come) noexcept
{
    if (indirizzo == nullptr)
        return;
    static std::uint32_t nati = 0;
    // Un blocco reso prima allo stesso indirizzo non c'è più: la memoria è
    // di questo.
    blocchi()[numero(indirizzo)] = {++nati,
                                    numero(indirizzo),
                                    static_cast<std::uint32_t>(dimensione),
                                    numero(descrizione),
                                    static_cast<std::uint32_t>(riga),
                                    0,
                                    static_cast<std::uint32_t>(come)};
}

void puntatori_liberato(const void *indirizzo, int riga) noexcept
{
    auto trovato = blocchi().find(numero(indirizzo));
    if (trovato != blocchi().end() && trovato->second.liberato == 0)
        trovato->second.liberato = static_cast<std::uint32_t>(riga);
}

std::istream &puntatori_leggendo(std::istream &flusso, bool parola) noexcept
{
    if (flusso.rdbuf() == &preparata.ingresso && flusso.good()) {
        // La domanda si vede prima che lo studente risponda.
        if (flusso.tie() != nullptr)
            flusso.tie()->flush();
        std::fflush(stdout);
        while (preparata.ingresso.manca(parola) && preparata.ingresso.aggiungi_riga()) {
        }
    }
    return flusso;
}

void puntatori_guasto(int tipo, int riga) noexcept
{
    ferma_per_guasto(tipo == 1
                         ? "un accesso attraverso un puntatore nullo (errore di segmentazione)"
                         : "un accesso a memoria che non esiste (errore di segmentazione)",
                     riga);
    // ferma_per_guasto non torna: lancia, e il programma si ferma.
    __builtin_trap();
}

// I controlli che il compilatore mette su ogni dereferenziazione e su ogni
// divisione del file della lezione, in ogni sua funzione
// (-fsanitize=null,integer-divide-by-zero, cmake/web.cmake): chiamano
// queste funzioni, con il file, la riga e la colonna. Sono le nostre, non la
// libreria dei sanitizzatori: il programma si ferma come nel terminale.
namespace {

struct posizione_nel_sorgente {
    const char *file;
    std::uint32_t riga;
    std::uint32_t colonna;
};

struct uso_di_un_puntatore {
    posizione_nel_sorgente dove;
    const void *tipo;
    unsigned char allineamento;
    unsigned char come;
};

struct divisione {
    posizione_nel_sorgente dove;
    const void *tipo;
};

} // namespace

extern "C" [[noreturn]] void __ubsan_handle_type_mismatch_v1_abort(uso_di_un_puntatore *dati,
                                                                   std::uintptr_t)
{
    // Come il compilatore dice l'uso: lettura, scrittura, riferimento, campo,
    // metodo.
    static const char *const usi[] = {
        "una lettura attraverso un puntatore nullo (errore di segmentazione)",
        "una scrittura attraverso un puntatore nullo (errore di segmentazione)",
        "un riferimento a un puntatore nullo (errore di segmentazione)",
        "un campo usato attraverso un puntatore nullo (errore di segmentazione)",
        "un metodo chiamato attraverso un puntatore nullo (errore di segmentazione)",
    };
    const char *perche = dati->come < 5
                             ? usi[dati->come]
                             : "un accesso attraverso un puntatore nullo (errore di segmentazione)";
    ferma_per_guasto(perche, static_cast<int>(dati->dove.riga));
    __builtin_trap();
}

extern "C" [[noreturn]] void __ubsan_handle_divrem_overflow_abort(divisione *dati, std::uintptr_t,
                                                                  std::uintptr_t divisore)
{
    ferma_per_guasto(divisore == 0 ? "una divisione intera per zero"
                                   : "una divisione intera fuori dai limiti del tipo",
                     static_cast<int>(dati->dove.riga));
    __builtin_trap();
}

puntatori_lezione::~puntatori_lezione()
{
    // Un'eccezione che nessuno prende esce da main: non è la fine della
    // lezione, è il programma che si ferma (lo dice la pagina).
    if (std::uncaught_exceptions() == 0)
        lezione_finita();
}

// Nella pagina il terminale si vede sempre, e i tasti arrivano da lì.
situazione_console leggi_situazione()
{
    return {true, true, true, true};
}

void pulisci_schermo()
{
    pulisci_terminale();
}

void leggi_un_byte() {}

namespace {

// La fotografia: i punti che hanno girato dalla pausa prima, ogni
// chiamata sulla pila (dalla più recente a main) con i posti delle sue
// variabili, le vie dei percorsi, le globali, i blocchi dello heap, le
// struct, le funzioni, i buffer delle std::string e dei std::vector, e
// dove sta la memoria da copiare (la pila viva, i dati del programma, ogni
// blocco non reso, quei buffer). Il formato lo legge web/lavoratore.js.
void fotografia_adesso()
{
    std::vector<std::uint32_t> f;
    const auto numero_di = [&f](std::size_t n) { f.push_back(static_cast<std::uint32_t>(n)); };
    const std::size_t quanti_siti = f.size();
    f.push_back(0);
    for (unsigned i = 0; i < puntatori_quanti_siti; i++)
        if (puntatori_siti[i] == puntatori_pause + 1) {
            f.push_back(i);
            f[quanti_siti]++;
        }
    const std::size_t quante_cornici = f.size();
    f.push_back(0);
    for (const puntatori_cornice *c = puntatori_in_cima; c != nullptr; c = c->sotto) {
        f[quante_cornici]++;
        f.insert(f.end(), {c->funzione, c->sito, c->quanti});
        for (unsigned i = 0; i < c->quanti; i++)
            f.insert(f.end(), {c->primo[i].indirizzo, c->primo[i].descrizione, c->primo[i].nata,
                               c->primo[i].scritta});
    }
    numero_di(puntatori_quante_vie);
    f.insert(f.end(), puntatori_vie, puntatori_vie + 3 * puntatori_quante_vie);
    numero_di(puntatori_quante_globali);
    for (unsigned i = 0; i < puntatori_quante_globali; i++)
        f.insert(f.end(), {numero(puntatori_globali[i].indirizzo), descrizione_globale(i)});
    numero_di(blocchi().size());
    for (const auto &b : blocchi())
        f.insert(f.end(), {b.second.numero, b.second.indirizzo, b.second.dimensione,
                           b.second.descrizione, b.second.nato, b.second.liberato, b.second.come});
    // Una struct può nominarne altre, che si descrivono solo adesso.
    std::vector<std::uint32_t> s;
    for (std::size_t i = 0; i < strutture().size(); i++) {
        const auto campi = strutture()[i].campi;
        s.insert(s.end(), {numero(strutture()[i].nome),
                           static_cast<std::uint32_t>(strutture()[i].dimensione),
                           static_cast<std::uint32_t>(campi.size())});
        for (const auto &c : campi)
            s.insert(s.end(), {numero(c.nome), static_cast<std::uint32_t>(c.posizione),
                               numero(c.descrizione())});
    }
    numero_di(strutture().size());
    f.insert(f.end(), s.begin(), s.end());
    numero_di(puntatori_quante_funzioni_note);
    for (unsigned i = 0; i < puntatori_quante_funzioni_note; i++)
        f.insert(f.end(), {static_cast<std::uint32_t>(puntatori_funzioni_note[i].valore),
                           numero(puntatori_funzioni_note[i].nome)});
    // Il buffer di ogni std::string e std::vector delle chiamate e delle
    // globali (di uno già distrutto si legge qualcosa che la vista non
    // mostra: la sua variabile non è viva).
    std::vector<std::uint32_t> buffer;
    const auto contenitore = [&buffer](std::uint32_t indirizzo, std::uint32_t descrizione) {
        const auto lettore = contenitori().find(descrizione);
        if (indirizzo == 0 || lettore == contenitori().end())
            return;
        std::uint32_t dati = 0;
        std::uint32_t byte = 0;
        lettore->second(reinterpret_cast<const void *>(static_cast<std::uintptr_t>(indirizzo)),
                        dati, byte);
        buffer.insert(buffer.end(), {indirizzo, dati, std::min<std::uint32_t>(byte, 4096)});
    };
    for (const puntatori_cornice *c = puntatori_in_cima; c != nullptr; c = c->sotto)
        for (unsigned i = 0; i < c->quanti; i++)
            contenitore(c->primo[i].indirizzo, c->primo[i].descrizione);
    for (unsigned i = 0; i < puntatori_quante_globali; i++)
        contenitore(numero(puntatori_globali[i].indirizzo), descrizione_globale(i));
    numero_di(buffer.size() / 3);
    f.insert(f.end(), buffer.begin(), buffer.end());
    std::vector<std::uint32_t> regioni = {
        static_cast<std::uint32_t>(emscripten_stack_get_current()),
        static_cast<std::uint32_t>(emscripten_stack_get_base() - emscripten_stack_get_current()),
        numero(&__global_base), numero(&__data_end) - numero(&__global_base)};
    for (const auto &b : blocchi())
        if (b.second.liberato == 0)
            regioni.insert(regioni.end(), {b.second.indirizzo, b.second.dimensione});
    for (std::size_t i = 0; i < buffer.size(); i += 3)
        regioni.insert(regioni.end(), {buffer[i + 1], buffer[i + 2]});
    numero_di(regioni.size() / 2);
    f.insert(f.end(), regioni.begin(), regioni.end());
    f.push_back(puntatori_pause);
    manda_fotografia(f.data(), static_cast<int>(f.size()));
}

} // namespace

// Il programma si è fermato (un guasto, un abort, un'eccezione): la pagina
// mostra la memoria e le righe di quel momento, non quelle della pausa prima.
extern "C" EMSCRIPTEN_KEEPALIVE void puntatori_fotografia_finale()
{
    fotografia_adesso();
}

void attendi_tasto(void (*invito)())
{
    invito();
    fotografia_adesso();
    puntatori_pausa_dopo = ++puntatori_pause + 1;
    aspetta_tasto();
}

void scarta_ingresso() {}
