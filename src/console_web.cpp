// Console nel browser (Emscripten). Il terminale è xterm.js, nella pagina:
// "cls" lo pulisce e "pause" aspetta un tasto, che la pagina conta, senza
// girare a vuoto (Asyncify). Il resto sta in web/lezione.js.
//
// A ogni pausa la pagina riceve anche le righe di main eseguite da quella
// prima e i byte di ogni variabile viva: la vista per la classe disegna
// quelli, non le frasi della lezione.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console_piattaforma.h"
#include "registro_web.h"

namespace {

// Pulisce lo schermo e porta il cursore in alto a sinistra.
EM_JS(void, pulisci_terminale, (), { Module.puntatori.pulisci(); });

// Aspetta il prossimo tasto; quelli premuti prima sono già in coda.
EM_ASYNC_JS(void, aspetta_tasto, (), { await Module.puntatori.tasto(); });

// Le righe eseguite (coppie da, a) e le variabili vive (numero, indirizzo,
// dimensione, descrizione): la pagina ne copia i byte adesso, alla pausa.
EM_JS(void, manda_fotografia,
      (const int *righe, int n_righe, const std::uint32_t *vive, int n_vive),
      { Module.puntatori.fotografia(HEAPU8, righe, n_righe, vive, n_vive); });

EM_JS(void, lezione_finita, (), { Module.puntatori.finita(); });

struct viva {
    std::uint32_t numero;
    std::uint32_t indirizzo;
    std::uint32_t dimensione;
    std::uint32_t descrizione;
};

std::vector<int> &righe_eseguite()
{
    static std::vector<int> righe;
    return righe;
}

std::vector<viva> &vive()
{
    static std::vector<viva> variabili;
    return variabili;
}

std::uint32_t numero_di(const void *p)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace

void puntatori_riga(int da, int a)
{
    auto &righe = righe_eseguite();
    // Un ciclo ripete le stesse righe: basta saperle una volta.
    for (std::size_t i = 0; i < righe.size(); i += 2)
        if (righe[i] == da && righe[i + 1] == a)
            return;
    righe.push_back(da);
    righe.push_back(a);
}

puntatori_registrata::puntatori_registrata(int numero, const void *indirizzo,
                                           std::size_t dimensione, const char *descrizione)
    : numero(numero)
{
    vive().push_back({static_cast<std::uint32_t>(numero), numero_di(indirizzo),
                      static_cast<std::uint32_t>(dimensione), numero_di(descrizione)});
}

puntatori_registrata::~puntatori_registrata()
{
    // I blocchi finiscono nell'ordine inverso: la più recente con quel numero.
    auto &v = vive();
    const auto trovata = std::find_if(v.rbegin(), v.rend(), [this](const viva &x) {
        return x.numero == static_cast<std::uint32_t>(numero);
    });
    if (trovata != v.rend())
        v.erase(std::next(trovata).base());
}

puntatori_lezione::~puntatori_lezione()
{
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

void attendi_tasto(void (*invito)())
{
    invito();
    const auto &righe = righe_eseguite();
    const auto &variabili = vive();
    manda_fotografia(righe.data(), static_cast<int>(righe.size() / 2),
                     reinterpret_cast<const std::uint32_t *>(variabili.data()),
                     static_cast<int>(variabili.size()));
    righe_eseguite().clear();
    aspetta_tasto();
}

void scarta_ingresso() {}
