// "cls" e "pause" come li fa l'interprete dei comandi di Windows, uguali su
// ogni piattaforma; cosa vuol dire pulire e leggere un tasto lo sa il file
// della piattaforma.
#include "console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console_piattaforma.h"

namespace {

const char messaggio_pausa[] = "Premere un tasto per continuare . . . ";

void scrivi_invito()
{
    std::cout << messaggio_pausa << std::flush;
}

void pausa()
{
    situazione_console situazione = leggi_situazione();
    situazione.uscita_scritta = static_cast<bool>(std::cout);
    const tipo_pausa tipo = che_pausa(situazione);
    if (tipo == tipo_pausa::un_byte) {
        leggi_un_byte();
    } else if (tipo == tipo_pausa::tasto) {
        attendi_tasto(scrivi_invito);
        // Quel che resta dopo l'ultima pausa non deve finire alla shell.
        // Dopo la prima pausa, non prima: così lo scarto gira quando ciò che
        // la pausa ha creato per leggere i tasti c'è ancora.
        static const bool scarto_alla_fine = std::atexit(scarta_ingresso) == 0;
        (void)scarto_alla_fine;
        std::cout << '\n' << std::flush;
    }
}

} // namespace

tipo_pausa che_pausa(const situazione_console &situazione)
{
    // Se lo standard output non si scrive nessuno vede né la schermata né il
    // messaggio: aspettare sarebbe un blocco senza spiegazione.
    if (!situazione.uscita_scritta)
        return tipo_pausa::nessuna;
    // Da un file o da una pipe: così la lezione si può guidare da uno script.
    if (!situazione.ingresso_console)
        return tipo_pausa::un_byte;
    // Alla console, ma la lezione va su un file, o la console non ha una
    // finestra: nessuno vede la schermata, nessuno deve premere tasti.
    if (!situazione.uscita_console || !situazione.con_finestra)
        return tipo_pausa::nessuna;
    return tipo_pausa::tasto;
}

void comando_console(const char *riga)
{
    // Il testo già scritto va sullo schermo prima che il comando lo cancelli
    // o chieda il tasto.
    std::cout.flush();
    std::fflush(stdout);
    if (std::strcmp(riga, "cls") == 0)
        pulisci_schermo();
    else if (std::strcmp(riga, "pause") == 0)
        pausa();
}
