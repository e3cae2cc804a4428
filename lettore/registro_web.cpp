// Solo per la pagina: la parte del programma che tiene i registri della
// vista (i blocchi dello heap, le struct, i contenitori) e ne fa la
// fotografia, letta da web/lavoratore.js (il formato è in LEGGIMI.md).

#include <emscripten/stack.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <new>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "registro_web.h"

// Dove finiscono i dati del programma (le globali, le stringhe costanti):
// li mette il linker.
extern "C" char __global_base;
extern "C" char __data_end;

namespace {

// La memoria dei registri: pezzi presi con sbrk, fuori dalle regioni dello
// heap della lezione e dai loro conti, divisi per grandezza (potenze di
// due), e ridati a chi ne chiede uno uguale.
char *libera_da = nullptr;
char *libera_fino = nullptr;
void *resi_propri[64] = {};

unsigned grandezza(std::size_t byte)
{
    unsigned k = 4;
    while ((std::size_t{1} << k) < byte)
        k++;
    return k;
}

} // namespace

void *puntatori_prendi(std::size_t byte)
{
    const unsigned k = grandezza(byte);
    if (resi_propri[k] != nullptr) {
        void *pezzo = resi_propri[k];
        std::memcpy(&resi_propri[k], pezzo, sizeof(void *));
        return pezzo;
    }
    const std::size_t quanto = std::size_t{1} << k;
    if (static_cast<std::size_t>(libera_fino - libera_da) < quanto) {
        const std::size_t nuova = std::max<std::size_t>(quanto, std::size_t{1} << 20);
        void *presa = sbrk(static_cast<intptr_t>(nuova + 16));
        if (presa == reinterpret_cast<void *>(-1))
            throw std::bad_alloc();
        libera_da = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(presa) + 15) &
                                             ~std::uintptr_t{15});
        libera_fino = libera_da + nuova;
    }
    void *pezzo = libera_da;
    libera_da += quanto;
    return pezzo;
}

void puntatori_rendi(void *dove, std::size_t byte) noexcept
{
    const unsigned k = grandezza(byte);
    std::memcpy(dove, &resi_propri[k], sizeof(void *));
    resi_propri[k] = dove;
}

namespace {

template <typename T> using fila_propria = std::vector<T, puntatori_propria<T>>;
template <typename V>
using mappa_propria =
    std::unordered_map<std::uint32_t, V, std::hash<std::uint32_t>, std::equal_to<std::uint32_t>,
                       puntatori_propria<std::pair<const std::uint32_t, V>>>;

// Un blocco preso dallo heap dalla lezione: il suo numero (in ordine di
// nascita), dove, quanti byte, com'è fatto ogni elemento (se il codice lo
// dice), le righe dove è nato e dove è stato reso (0: è ancora suo), e, se
// il codice lo dice, dove sta la variabile che l'ha ricevuto (p = new ...)
// e quella che l'ha reso (delete p).
struct blocco {
    std::uint32_t numero;
    std::uint32_t indirizzo;
    std::uint32_t dimensione;
    std::uint32_t descrizione;
    std::uint32_t nato;
    std::uint32_t liberato;
    std::uint32_t come;
    std::uint32_t nato_in;
    std::uint32_t liberato_da;
};

// Un blocco è una presa di memoria, non un indirizzo: quelli vivi per
// indirizzo, quelli resi a parte (gli ultimi, fino a resi_massimi: un ciclo
// di un milione di new e delete resta leggero), anche quando un blocco
// nuovo prende il loro indirizzo. Mai distrutti: fino all'ultimo delete del
// programma, anche dopo main, si guarda qui.
mappa_propria<blocco> &blocchi()
{
    static auto *const vivi =
        new (puntatori_prendi(sizeof(mappa_propria<blocco>))) mappa_propria<blocco>;
    return *vivi;
}
const std::size_t resi_massimi = 1000;
using fila_dei_resi = std::deque<blocco, puntatori_propria<blocco>>;
fila_dei_resi &resi()
{
    static auto *const tutti = new (puntatori_prendi(sizeof(fila_dei_resi))) fila_dei_resi;
    return *tutti;
}
std::uint32_t resi_tolti = 0;

struct struttura {
    const char *nome;
    std::size_t dimensione;
    fila_propria<puntatori_campo> campi;
};

fila_propria<struttura> &strutture()
{
    static fila_propria<struttura> tutte;
    return tutte;
}

// Le descrizioni delle std::string e dei std::vector della lezione, e chi
// ne legge il buffer.
mappa_propria<puntatori_lettore> &contenitori()
{
    static mappa_propria<puntatori_lettore> tutti;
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

std::size_t puntatori_ultimi_quanti = 0;

int puntatori_nuova_struttura(const char *nome, std::size_t dimensione,
                              std::initializer_list<puntatori_campo> campi) noexcept
{
    strutture().push_back({nome, dimensione, fila_propria<puntatori_campo>(campi)});
    return static_cast<int>(strutture().size() - 1);
}

void puntatori_nuovo_contenitore(const char *descrizione, puntatori_lettore lettore)
{
    contenitori()[numero(descrizione)] = lettore;
}

void puntatori_nato(const void *indirizzo, std::size_t dimensione, const char *descrizione,
                    int riga, int come, const void *in) noexcept
{
    if (indirizzo == nullptr)
        return;
    static std::uint32_t nati = 0;
    blocchi()[numero(indirizzo)] = {++nati,
                                    numero(indirizzo),
                                    static_cast<std::uint32_t>(dimensione),
                                    numero(descrizione),
                                    static_cast<std::uint32_t>(riga),
                                    0,
                                    static_cast<std::uint32_t>(come),
                                    numero(in),
                                    0};
}

std::size_t puntatori_dimensione(const void *indirizzo) noexcept
{
    const auto trovato = blocchi().find(numero(indirizzo));
    return trovato == blocchi().end() ? 0 : trovato->second.dimensione;
}

namespace {

// Un blocco vivo diventa reso: passa fra i resi.
void rendi(mappa_propria<blocco>::iterator vivo, int riga, const void *da)
{
    vivo->second.liberato = static_cast<std::uint32_t>(riga);
    vivo->second.liberato_da = numero(da);
    resi().push_back(vivo->second);
    blocchi().erase(vivo);
    if (resi().size() > resi_massimi) {
        resi().pop_front();
        resi_tolti++;
    }
}

// Un blocco reso da chi lo possedeva (una libreria, o il delete dopo che la
// lezione l'ha già segnato): si segna, se è ancora vivo.
void reso_da_altri(const void *indirizzo, int riga) noexcept
{
    auto trovato = blocchi().find(numero(indirizzo));
    if (trovato != blocchi().end())
        rendi(trovato, riga, nullptr);
}

char perche[160];

} // namespace

// Un delete o un free della lezione. Dove il programma nel terminale si
// ferma (free(): double free detected, free(): invalid pointer), la pagina
// si ferma qui, prima di rendere: con la riga e il perché. Un blocco che la
// lezione non ha preso lei (da una libreria, strdup) si rende e basta.
void puntatori_liberato(const void *indirizzo, int riga, const void *da) noexcept
{
    if (indirizzo == nullptr)
        return;
    auto trovato = blocchi().find(numero(indirizzo));
    if (trovato != blocchi().end()) {
        rendi(trovato, riga, da);
        return;
    }
    puntatori_controlla_reso(indirizzo, riga);
}

// Un indirizzo che la lezione sta per rendere: se non è un blocco vivo, il
// programma si ferma dove il terminale abortirebbe.
void puntatori_controlla_reso(const void *indirizzo, int riga) noexcept
{
    const std::uint32_t dove = numero(indirizzo);
    if (indirizzo == nullptr || blocchi().count(dove) != 0)
        return;
    for (auto reso = resi().rbegin(); reso != resi().rend(); ++reso)
        if (reso->indirizzo == dove) {
            std::snprintf(perche, sizeof perche,
                          "il blocco %u è già stato reso alla riga %u: un blocco si rende una "
                          "volta sola",
                          static_cast<unsigned>(reso->numero),
                          static_cast<unsigned>(reso->liberato));
            puntatori_ferma(perche, riga);
        }
    for (const auto &b : blocchi())
        if (dove > b.second.indirizzo && dove < b.second.indirizzo + b.second.dimensione) {
            std::snprintf(perche, sizeof perche,
                          "l'indirizzo reso è dentro il blocco %u, non al suo inizio: si rende "
                          "solo l'indirizzo che new o malloc hanno dato",
                          static_cast<unsigned>(b.second.numero));
            puntatori_ferma(perche, riga);
        }
    const auto pila_alta = static_cast<std::uint32_t>(emscripten_stack_get_base());
    const auto pila_bassa = static_cast<std::uint32_t>(emscripten_stack_get_end());
    if ((dove >= pila_bassa && dove < pila_alta) ||
        (dove >= numero(&__global_base) && dove < numero(&__data_end)))
        puntatori_ferma("l'indirizzo reso è quello di una variabile, non di un blocco preso con "
                        "new o malloc",
                        riga);
}

void puntatori_fuori(long long indice, unsigned long long elementi, int riga,
                     const char *nome) noexcept
{
    std::snprintf(perche, sizeof perche,
                  "%s[%lld] scrive fuori dall'array %s, che ha %llu elementi (da %s[0] a %s[%llu])",
                  nome, indice, nome, elementi, nome, nome, elementi - 1);
    puntatori_ferma(perche, riga);
}

void puntatori_nel_blocco_di(const void *inizio, long long indice, std::size_t elemento, int riga,
                             const char *nome) noexcept
{
    const auto trovato = blocchi().find(numero(inizio));
    if (trovato == blocchi().end() || elemento == 0)
        return;
    const auto elementi = static_cast<long long>(trovato->second.dimensione / elemento);
    if (indice >= 0 && indice < elementi)
        return;
    std::snprintf(perche, sizeof perche,
                  "%s[%lld] scrive fuori dal blocco %u, che ha %lld elementi (da %s[0] a "
                  "%s[%lld])",
                  nome, indice, static_cast<unsigned>(trovato->second.numero), elementi, nome, nome,
                  elementi - 1);
    puntatori_ferma(perche, riga);
}

// Un blocco della lezione reso da altri (un std::unique_ptr, un contenitore
// che lo possedeva): è reso anche lui, mentre girava la riga di adesso. Il
// delete della lezione l'ha già segnato con la sua riga.
// Ogni new prende memoria che nessuno ha scritto: i costruttori e gli
// inizializzatori la scrivono; quel che resta, la vista lo dice non
// inizializzato.
void *operator new(std::size_t byte)
{
    void *blocco = std::malloc(byte == 0 ? 1 : byte);
    if (blocco == nullptr)
        throw std::bad_alloc();
    std::memset(blocco, puntatori_mai_scritto, byte);
    return blocco;
}
void *operator new[](std::size_t byte)
{
    return operator new(byte);
}
void *operator new(std::size_t byte, const std::nothrow_t &) noexcept
{
    void *blocco = std::malloc(byte == 0 ? 1 : byte);
    if (blocco != nullptr)
        std::memset(blocco, puntatori_mai_scritto, byte);
    return blocco;
}
void *operator new[](std::size_t byte, const std::nothrow_t &senza) noexcept
{
    return operator new(byte, senza);
}

void operator delete(void *blocco) noexcept
{
    if (blocco != nullptr)
        reso_da_altri(blocco, puntatori_riga_corrente);
    std::free(blocco);
}
void operator delete[](void *blocco) noexcept
{
    operator delete(blocco);
}
void operator delete(void *blocco, std::size_t) noexcept
{
    operator delete(blocco);
}
void operator delete[](void *blocco, std::size_t) noexcept
{
    operator delete(blocco);
}

// La fotografia: i punti che hanno girato dalla pausa prima, ogni
// chiamata sulla pila (dalla più recente a main) con i posti delle sue
// variabili, le vie dei percorsi, le globali, i blocchi dello heap, le
// struct, le funzioni, i buffer delle std::string e dei std::vector, e
// dove sta la memoria da copiare (la pila viva, i dati del programma, ogni
// blocco non reso, quei buffer). Il formato lo legge web/lavoratore.js.
namespace {

// Una chiamata si legge solo se sta tutta sulla pila viva, con i suoi
// posti: una scrittura sbagliata della lezione può averne guastato i
// legami.
bool sulla_pila(const puntatori_cornice *c)
{
    const auto bassa = static_cast<std::uintptr_t>(emscripten_stack_get_current());
    const auto alta = static_cast<std::uintptr_t>(emscripten_stack_get_base());
    const auto dentro = [bassa, alta](const void *da, std::size_t byte) {
        const auto d = reinterpret_cast<std::uintptr_t>(da);
        return d >= bassa && d <= alta && byte <= alta - d;
    };
    return dentro(c, sizeof *c) && c->quanti <= 100000 &&
           dentro(c->primo, c->quanti * sizeof(puntatori_posto));
}

} // namespace

puntatori_fila puntatori_fotografia()
{
    puntatori_fila f;
    const auto numero_di = [&f](std::size_t n) { f.push_back(static_cast<std::uint32_t>(n)); };
    const std::size_t quanti_siti = f.size();
    f.push_back(0);
    for (unsigned i = 0; i < puntatori_quanti_siti; i++)
        if (puntatori_siti[i] == puntatori_pause + 1) {
            f.push_back(i);
            f[quanti_siti]++;
        }
    // Le chiamate che si leggono; se una non si legge, né lei né quelle
    // sotto (la pagina dice che ne mancano). Sulla pila viva ci stanno al
    // più tante chiamate quante ne entrano: un legame che torna indietro
    // (guastato da una scrittura della lezione) non gira in tondo per
    // sempre.
    fila_propria<const puntatori_cornice *> sicure;
    bool guaste = false;
    const std::size_t al_piu = (static_cast<std::uintptr_t>(emscripten_stack_get_base()) -
                                static_cast<std::uintptr_t>(emscripten_stack_get_current())) /
                                   sizeof(puntatori_cornice) +
                               1;
    for (const puntatori_cornice *c = puntatori_in_cima; c != nullptr; c = c->sotto) {
        if (!sulla_pila(c) || sicure.size() >= al_piu) {
            guaste = true;
            break;
        }
        sicure.push_back(c);
    }
    const std::size_t quante_cornici = f.size();
    f.push_back(0);
    for (const puntatori_cornice *c : sicure) {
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
    // I blocchi vivi e i resi, tutti con lo stesso formato; poi quanti resi
    // non ci sono più.
    numero_di(blocchi().size() + resi().size());
    const auto manda = [&f](const blocco &b) {
        f.insert(f.end(), {b.numero, b.indirizzo, b.dimensione, b.descrizione, b.nato, b.liberato,
                           b.come, b.nato_in, b.liberato_da});
    };
    for (const auto &b : blocchi())
        manda(b.second);
    for (const auto &b : resi())
        manda(b);
    numero_di(resi_tolti);
    // Una struct può nominarne altre, che si descrivono solo adesso.
    fila_propria<std::uint32_t> s;
    for (std::size_t i = 0; i < strutture().size(); i++) {
        const auto &campi = strutture()[i].campi;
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
    fila_propria<std::uint32_t> buffer;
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
    for (const puntatori_cornice *c : sicure)
        for (unsigned i = 0; i < c->quanti; i++)
            contenitore(c->primo[i].indirizzo, c->primo[i].descrizione);
    for (unsigned i = 0; i < puntatori_quante_globali; i++)
        contenitore(numero(puntatori_globali[i].indirizzo), descrizione_globale(i));
    numero_di(buffer.size() / 3);
    f.insert(f.end(), buffer.begin(), buffer.end());
    fila_propria<std::uint32_t> regioni = {
        static_cast<std::uint32_t>(emscripten_stack_get_current()),
        static_cast<std::uint32_t>(emscripten_stack_get_base() - emscripten_stack_get_current()),
        numero(&__global_base), numero(&__data_end) - numero(&__global_base)};
    for (const auto &b : blocchi())
        regioni.insert(regioni.end(), {b.second.indirizzo, b.second.dimensione});
    for (std::size_t i = 0; i < buffer.size(); i += 3)
        regioni.insert(regioni.end(), {buffer[i + 1], buffer[i + 2]});
    numero_di(regioni.size() / 2);
    f.insert(f.end(), regioni.begin(), regioni.end());
    f.push_back(puntatori_pause);
    f.push_back(guaste ? 1 : 0);
    return f;
}
