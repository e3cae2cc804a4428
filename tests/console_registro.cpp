// Console finta per le prove: invece di pulire o di aspettare, annota il
// comando nel testo, così si vede dove cade ogni comando rispetto al testo.
#include "console.h"

#include <iostream>

void comando_console(const char *riga)
{
    // Subito nel file: una lezione che si ferma a metà lascia scritto fin lì.
    std::cout << '<' << riga << '>' << std::flush;
}
