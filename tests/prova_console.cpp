// Quando una pausa aspetta: la regola comune a tutte le console.
#include <gtest/gtest.h>

#include "console_piattaforma.h"

namespace {

// With output working, a key is expected only when console input, console output and window are
// all present; console input lacking either of the others expects no pause. Input from elsewhere
// expects one byte, with or without a window. Failed output expects no pause, whatever the input.
TEST(Console, LaPausaAspettaSoloDoveQualcunoVedeLaSchermata)
{
    const struct {
        const char *nome;
        situazione_console situazione;
        tipo_pausa attesa;
    } casi[] = {
        // uscita scritta, ingresso console, uscita console, finestra
        {"al terminale", {true, true, true, true}, tipo_pausa::tasto},
        {"uscita su file, tasti dal terminale", {true, true, false, true}, tipo_pausa::nessuna},
        {"console senza finestra", {true, true, true, false}, tipo_pausa::nessuna},
        {"ingresso da file, uscita al terminale", {true, false, true, true}, tipo_pausa::un_byte},
        {"ingresso e uscita su file", {true, false, false, true}, tipo_pausa::un_byte},
        {"ingresso da file, senza finestra", {true, false, true, false}, tipo_pausa::un_byte},
        {"uscita guasta al terminale", {false, true, true, true}, tipo_pausa::nessuna},
        {"uscita guasta, ingresso da file", {false, false, false, true}, tipo_pausa::nessuna},
    };
    // The rows share one assertion, so the name tells which one failed.
    for (const auto &caso : casi)
        EXPECT_EQ(che_pausa(caso.situazione), caso.attesa) << caso.nome;
}

} // namespace
