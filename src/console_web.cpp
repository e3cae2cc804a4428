// Console nel browser (Emscripten). Il terminale è xterm.js, nella pagina:
// "cls" lo pulisce e "pause" aspetta un tasto, cioè un evento onData del
// terminale, senza girare a vuoto (Asyncify). Il resto sta in web/lezione.js.
#include "console.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include <emscripten.h>

namespace {

const char messaggio_pausa[] = "Premere un tasto per continuare . . . ";

// Pulisce lo schermo e porta il cursore in alto a sinistra.
EM_JS(void, pulisci_terminale, (), { Module.puntatori.pulisci(); });

// Aspetta il prossimo tasto; quelli premuti prima sono già in coda.
EM_ASYNC_JS(void, aspetta_tasto, (), { await Module.puntatori.tasto(); });

} // namespace

void comando_console(const char *riga)
{
    // Il testo già scritto va al terminale prima del comando.
    std::cout.flush();
    std::fflush(stdout);
    if (std::strcmp(riga, "cls") == 0) {
        pulisci_terminale();
    } else if (std::strcmp(riga, "pause") == 0 && std::cout) {
        std::cout << messaggio_pausa << std::flush;
        aspetta_tasto();
        std::cout << '\n' << std::flush;
    }
}
