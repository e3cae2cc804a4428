// Standard input e standard output rediretti, chiusi o guasti: la lezione
// arriva intera e lo stato lo dice, oppure lo stato e un messaggio dicono
// che non è arrivata. Mai un blocco.
#include <string>

#include <gtest/gtest.h>

#include "processo.h"

namespace {

const std::string programma = tra_apici(PUNTATORI);

TEST(Flussi, LaLezioneArrivaIntera_OLoStatoDiceDiNo)
{
    const struct {
        const char *nome;
        std::string riga;
        bool lezione_scritta;
    } casi[] = {
        {"ingresso vuoto", "exec " + programma + " < /dev/null", true},
        {"ingresso chiuso", "exec " + programma + " <&-", true},
        {"ingresso illeggibile", "exec " + programma + " < /", true},
        {"tre byte in una pipe", "printf abc | exec " + programma, true},
        {"più byte che pause", "printf 'abcdefghijklmnop' | exec " + programma, true},
        {"uscita chiusa", "exec " + programma + " >&-", false},
        {"disco pieno", "exec " + programma + " > /dev/full", false},
        {"uscita chiusa e ingresso chiuso", "exec " + programma + " >&- <&-", false},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const esito e = esegui(caso.riga);
        if (caso.lezione_scritta) {
            EXPECT_EQ(e.stato, 0);
            EXPECT_EQ(senza_indirizzi(e.uscita), lezione_attesa());
            EXPECT_EQ(e.errori, "");
        } else {
            EXPECT_EQ(e.stato, 1);
            EXPECT_EQ(e.uscita, "");
            // Una sola riga, che dice di chi è e di cosa si tratta.
            EXPECT_EQ(e.errori.rfind("puntatori: ", 0), 0u) << e.errori;
            EXPECT_NE(e.errori.find("scrivere"), std::string::npos) << e.errori;
            EXPECT_EQ(e.errori.find('\n'), e.errori.size() - 1) << e.errori;
        }
    }
}

} // namespace
