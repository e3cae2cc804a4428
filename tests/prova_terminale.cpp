// Il programma vero in un pseudo-terminale: schermo pulito, messaggio della
// pausa, un tasto per schermata, e il terminale sempre rimesso com'era.
#include <csignal>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "processo.h"
#include "terminale.h"

namespace {

const std::string pulisci = "\x1b[H\x1b[2J";

// Il terminale scrive ogni a capo come ritorno carrello e a capo.
std::string come_a_terminale(const std::string &testo)
{
    std::string risultato;
    for (char c : testo)
        risultato += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return risultato;
}

// Il programma arriva alla pausa numero n e lì resta: nessuna schermata saltata.
::testing::AssertionResult fermo_alla_pausa(terminale &t, int n)
{
    if (!t.attendi(messaggio_pausa, n))
        return ::testing::AssertionFailure() << "pausa " << n << " mai arrivata:\n" << t.schermo();
    // Oltre l'attesa del resto di una sequenza di escape.
    if (!t.tace(300) || t.conta(messaggio_pausa) != n)
        return ::testing::AssertionFailure() << "oltre la pausa " << n << ":\n" << t.schermo();
    return ::testing::AssertionSuccess();
}

TEST(Terminale, SetteSchermateSuSchermoPulitoUnTastoPerSchermata)
{
    terminale t;
    for (int schermata = 1; schermata <= 7; ++schermata) {
        SCOPED_TRACE("schermata " + std::to_string(schermata));
        ASSERT_TRUE(t.attendi(messaggio_pausa, schermata)) << t.schermo();
        EXPECT_TRUE(t.in_pausa());
        // Aspetta davvero il tasto: niente altro arriva finché non lo si preme.
        EXPECT_TRUE(t.tace(200));
        t.premi("x");
    }
    const int stato = t.fine();
    ASSERT_TRUE(WIFEXITED(stato)) << stato;
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));

    // Ogni schermata: pulizia, titolo, testo, e il messaggio subito dopo il
    // tab che chiude il testo; dopo il tasto si va a capo. Il tasto non si vede.
    std::string atteso;
    for (const auto &schermata : schermate_attese())
        atteso += pulisci + come_a_terminale(schermata) + messaggio_pausa + "\r\n";
    EXPECT_EQ(senza_indirizzi(t.schermo()), atteso);
}

// Un tasto che manda più byte fa avanzare di una schermata sola.
TEST(Terminale, UnTastoDiPiuByteEUnaSolaSchermata)
{
    const struct {
        const char *nome;
        const char *byte;
    } tasti[] = {
        {"freccia su", "\x1b[A"},
        {"freccia giù (modo applicazione)", "\x1bOB"},
        {"F1", "\x1bOP"},
        {"F5", "\x1b[15~"},
        {"Pag giù", "\x1b[6~"},
        {"Ctrl+freccia destra", "\x1b[1;5C"},
        {"F1 della console Linux", "\x1b[[A"},
        {"è in UTF-8", "\xc3\xa8"},
        {"euro in UTF-8", "\xe2\x82\xac"},
        {"Alt+a", "\x1b"
                  "a"},
        {"Alt+freccia su", "\x1b\x1b[A"},
        {"Esc", "\x1b"},
        {"Invio", "\r"},
    };
    for (const auto &tasto : tasti) {
        SCOPED_TRACE(tasto.nome);
        terminale t;
        ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
        t.premi(tasto.byte);
        ASSERT_TRUE(fermo_alla_pausa(t, 2));
        EXPECT_TRUE(t.in_pausa());
    }
}

// Due tasti premuti insieme (o il secondo mentre la schermata si scrive)
// valgono due schermate: il secondo non si perde.
TEST(Terminale, UnTastoInAnticipoValePerLaPausaDopo)
{
    const char *coppie[] = {"ab", "\xc3\xa8\xc3\xa0", "\x1b[Bz", "\x1b[A\x1b[B"};
    for (const char *coppia : coppie) {
        terminale t;
        ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
        t.premi(coppia);
        ASSERT_TRUE(fermo_alla_pausa(t, 3));
    }
}

// Durante la pausa: il terminale torna com'era, poi il programma finisce
// per quel segnale, così la shell lo vede (130, 143, 129...).
TEST(Terminale, UnSegnaleDuranteLaPausaRimetteIlTerminaleETermina)
{
    const struct {
        const char *nome;
        const char *tasto; // nullptr: il segnale arriva da fuori
        int numero;
    } casi[] = {
        {"Ctrl+C", "\x03", SIGINT},
        {"Ctrl+\\", "\x1c", SIGQUIT},
        {"SIGTERM", nullptr, SIGTERM},
        {"SIGHUP, la finestra chiusa", nullptr, SIGHUP},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        terminale t;
        ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
        t.premi("x");
        ASSERT_TRUE(t.attendi(messaggio_pausa, 2));
        ASSERT_TRUE(t.in_pausa());
        if (caso.tasto)
            t.premi(caso.tasto);
        else
            t.segnale(caso.numero);
        const int stato = t.fine();
        ASSERT_TRUE(WIFSIGNALED(stato)) << stato;
        EXPECT_EQ(WTERMSIG(stato), caso.numero);
        EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
    }
}

// Un segnale che chi ci ha avviati ignorava (nohup, lavoro in background)
// resta ignorato: la pausa continua ad aspettare il tasto.
TEST(Terminale, UnSegnaleIgnoratoDaChiAvviaResteIgnorato)
{
    const struct {
        const char *nome;
        int numero;
    } casi[] = {{"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}, {"SIGHUP", SIGHUP}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        terminale t({caso.numero});
        ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
        t.segnale(caso.numero);
        EXPECT_TRUE(t.tace(200));
        EXPECT_TRUE(t.in_pausa());
        t.premi("x");
        EXPECT_TRUE(t.attendi(messaggio_pausa, 2));
    }
}

// Ctrl+Z restituisce alla shell il terminale com'era; dopo fg la pausa lo
// riprende, lo schermo resta com'è, e un tasto va alla schermata dopo.
TEST(Terminale, CtrlZRestituisceIlTerminaleEFgLoRiprende)
{
    terminale t;
    ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
    t.premi("\x1a");
    const int fermo = t.prossimo_stato();
    ASSERT_TRUE(WIFSTOPPED(fermo)) << fermo;
    EXPECT_EQ(WSTOPSIG(fermo), SIGTSTP);
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));

    const auto schermo = t.schermo();
    t.segnale(SIGCONT);
    ASSERT_TRUE(WIFCONTINUED(t.prossimo_stato()));
    for (int i = 0; i < 1000 && !t.in_pausa(); ++i)
        t.tace(10);
    EXPECT_TRUE(t.in_pausa());
    EXPECT_TRUE(t.tace(200));
    EXPECT_EQ(t.schermo(), schermo);

    t.premi("x");
    EXPECT_TRUE(fermo_alla_pausa(t, 2));
}

// Al terminale ma con l'uscita su un disco pieno: niente da vedere, quindi
// nessuna pausa che aspetti un tasto; il messaggio d'errore sì, e lo stato 1.
TEST(Terminale, ConLUscitaGuastaNonAspettaTastiEDiceLErrore)
{
    terminale t({}, "/dev/full");
    const int stato = t.fine();
    ASSERT_TRUE(WIFEXITED(stato)) << stato;
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    EXPECT_EQ(t.conta("puntatori: "), 1) << t.schermo();
    EXPECT_EQ(t.conta(messaggio_pausa), 0);
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
}

} // namespace
