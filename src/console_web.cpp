// Console nel browser (Emscripten). Il terminale è xterm.js, nella pagina:
// "cls" lo pulisce e "pause" aspetta un tasto, che la pagina conta, senza
// girare a vuoto (Asyncify). Il resto sta in web/lezione.js.
#include <emscripten.h>

#include "console_piattaforma.h"

namespace {

// Pulisce lo schermo e porta il cursore in alto a sinistra.
EM_JS(void, pulisci_terminale, (), { Module.puntatori.pulisci(); });

// Aspetta il prossimo tasto; quelli premuti prima sono già in coda.
EM_ASYNC_JS(void, aspetta_tasto, (), { await Module.puntatori.tasto(); });

} // namespace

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
    aspetta_tasto();
}

void scarta_ingresso() {}
