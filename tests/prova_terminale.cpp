// Il programma vero in un pseudo-terminale: schermo pulito, messaggio della
// pausa, un tasto per schermata, e il terminale sempre rimesso com'era.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "processo.h"
#include "sorgente_finta.h"
#include "terminale.h"

namespace {

// Dentro una tabella di casi: uno che fallisce lo dice, e si prova il dopo.
#define O_AL_CASO_DOPO(condizione, messaggio)                                                      \
    if (const ::testing::AssertionResult esito_caso{condizione}; !esito_caso) {                    \
        ADD_FAILURE() << #condizione << ": " << esito_caso.message() << messaggio;                 \
        continue;                                                                                  \
    }

const std::string pulisci = "\x1b[H\x1b[2J";
// Durante la pausa un testo incollato arriva tra ESC [ 200 ~ e ESC [ 201 ~.
const std::string incollato_si = "\x1b[?2004h";
const std::string incollato_no = "\x1b[?2004l";
// Alla prima pausa il mouse lasciato acceso da un programma di prima si spegne.
const std::string mouse_no = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";

// Il terminale scrive ogni a capo come ritorno carrello e a capo.
std::string come_a_terminale(const std::string &testo)
{
    std::string risultato;
    for (char c : testo)
        risultato += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return risultato;
}

// La lezione come arriva al terminale, dalla trascrizione: a ogni pulizia
// e a ogni pausa quel che il terminale riceve lì.
std::string a_terminale(const std::string &pulizia, const std::string &prima_pausa,
                        const std::string &pausa)
{
    std::string risultato;
    bool prima = true;
    for (const auto &p : pezzi_trascrizione()) {
        if (p.tipo == segno_o_testo::pulizia) {
            risultato += pulizia;
        } else if (p.tipo == segno_o_testo::pausa) {
            risultato += prima ? prima_pausa : pausa;
            prima = false;
        } else {
            risultato += come_a_terminale(p.scritto);
        }
    }
    return risultato;
}

// Quante volte la lezione stessa scrive un testo fino alla pausa numero n.
int scritte_dalla_lezione(const std::string &testo, int n)
{
    std::string scritto;
    for (const auto &p : pezzi_trascrizione()) {
        if (p.tipo == segno_o_testo::pausa && --n == 0)
            break;
        scritto += p.scritto;
    }
    int quante = 0;
    for (auto i = scritto.find(testo); i != std::string::npos; i = scritto.find(testo, i + 1))
        ++quante;
    return quante;
}

// Quante pause fa la lezione, qualunque essa sia.
int pause_della_lezione()
{
    return static_cast<int>(schermate_attese().size());
}

void aspetta_ms(int millisecondi)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(millisecondi));
}

// Il terminale è tornato com'era e non racchiude più gli incollati.
::testing::AssertionResult terminale_rimesso(const terminale &t)
{
    if (!stesse_impostazioni(t.impostazioni(), t.iniziali()))
        return ::testing::AssertionFailure() << "impostazioni del terminale cambiate";
    const auto si = t.schermo().rfind(incollato_si);
    const auto no = t.schermo().rfind(incollato_no);
    if (si != std::string::npos && (no == std::string::npos || no < si))
        return ::testing::AssertionFailure() << "incollato racchiuso lasciato acceso";
    return ::testing::AssertionSuccess();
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

// Un tasto diverso a ogni pausa: lo stesso tasto a ritmo costante, più
// veloce di 600 ms, è una ripetizione lenta (un tasto tenuto giù).
std::string tasto_della_pausa(int schermata)
{
    return std::string(1, static_cast<char>('a' + (schermata - 1) % 26));
}

TEST(Terminale, OgniSchermataSuSchermoPulitoUnTastoPerSchermata)
{
    terminale t;
    for (int schermata = 1; schermata <= pause_della_lezione(); ++schermata) {
        SCOPED_TRACE("schermata " + std::to_string(schermata));
        ASSERT_TRUE(t.attendi(messaggio_pausa, schermata)) << t.schermo();
        EXPECT_TRUE(t.in_pausa());
        // Aspetta davvero il tasto: niente altro arriva finché non lo si preme.
        EXPECT_TRUE(t.tace(200));
        t.premi(tasto_della_pausa(schermata));
    }
    const int stato = t.fine();
    ASSERT_TRUE(WIFEXITED(stato)) << stato;
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_TRUE(terminale_rimesso(t));

    // Ogni schermata: pulizia, titolo, testo, e il messaggio subito dopo il
    // tab che chiude il testo; dopo il tasto si va a capo. Il tasto non si vede.
    const std::string pausa = messaggio_pausa + incollato_no + "\r\n";
    EXPECT_EQ(senza_indirizzi(t.schermo()),
              a_terminale(pulisci, incollato_si + mouse_no + pausa, incollato_si + pausa));
}

// Un terminale che non sa pulire lo schermo (TERM=dumb, TERM vuoto o
// assente) non riceve sequenze di escape: le vedrebbe come ^[[H^[[2J.
TEST(Terminale, UnTerminaleMutoNonRiceveSequenzeDiEscape)
{
    const struct {
        const char *nome;
        const char *voce;
    } casi[] = {{"TERM=dumb", "TERM=dumb"}, {"TERM vuoto", "TERM="}, {"senza TERM", "TERM"}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        avvio come;
        come.ambiente = {caso.voce};
        terminale t(come);
        for (int schermata = 1; schermata <= pause_della_lezione(); ++schermata) {
            O_AL_CASO_DOPO(fermo_alla_pausa(t, schermata), "");
            t.premi(tasto_della_pausa(schermata));
        }
        const int stato = t.fine();
        O_AL_CASO_DOPO(WIFEXITED(stato), stato);
        EXPECT_EQ(WEXITSTATUS(stato), 0);
        EXPECT_EQ(t.schermo().find('\x1b'), std::string::npos) << t.schermo();
        EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
        EXPECT_EQ(senza_indirizzi(t.schermo()),
                  a_terminale("", messaggio_pausa + "\r\n", messaggio_pausa + "\r\n"));
    }
}

// Al terminale solo quel che vuole un terminale vero: Ctrl+S e Ctrl+Q
// (IXON), Ctrl+O e Ctrl+V (IEXTEN), una sequenza intera e una spezzata, gli
// incollati racchiusi, i tempi veri. Il resto della grammatica lo provano le
// tabelle sull'orologio finto. Margini di 3 volte intorno a ogni limite: le
// prove reggono anche con la macchina carica.
const int spezzato = attesa_seguito_ms / 3;        // un tasto spezzato da ssh
const int oltre_il_limite = attesa_seguito_ms * 3; // sempre un tasto nuovo
const int persona = attesa_ripetizione_ms * 3;     // due tasti di una persona

struct ingresso_a_pezzi {
    const char *nome;
    std::vector<pezzo> pezzi;
    int schermate; // quante ne fa avanzare
};

void premi_a_pezzi(terminale &t, const std::vector<pezzo> &pezzi)
{
    for (const auto &p : pezzi) {
        aspetta_ms(static_cast<int>(p.dopo_ms));
        t.premi(p.byte);
    }
}

TEST(Terminale, UnTastoEUnaSchermataComeLoMandaIlTerminale)
{
    const ingresso_a_pezzi casi[] = {
        {"Ctrl+S, poi Ctrl+Q", {{0, "\x13"}, {persona, "\x11"}}, 2},
        {"Ctrl+O, poi Ctrl+V", {{0, "\x0f"}, {persona, "\x16"}}, 2},
        {"freccia su", {{0, "\x1b[A"}}, 1},
        {"F5 spezzato da ssh", {{0, "\x1b[1"}, {spezzato, "5~"}}, 1},
        {"Esc, poi x oltre il limite", {{0, "\x1b"}, {oltre_il_limite, "x"}}, 2},
        {"E8 (è in Latin-1), poi x", {{0, "\xe8"}, {persona, "x"}}, 2},
        {"una raffica di 40 caratteri a 13 ms (un lettore di codici a barre)",
         [] {
             std::vector<pezzo> pezzi;
             for (int i = 0; i < 40; ++i)
                 pezzi.push_back({i == 0 ? 0 : attesa_coda_ms / 3,
                                  std::string(1, static_cast<char>('0' + i % 10))});
             return pezzi;
         }(),
         1},
        {"F1, poi F2 delle tastiere SCO", {{0, "\x1b[M"}, {persona, "\x1b[N"}}, 2},
        {"incollato racchiuso",
         {{0, "\x1b[200~int *p = &variabile;\rint **q = &p;\r\x1b[201~"}},
         1},
        {"incollato racchiuso fermo a metà",
         {{0, "\x1b[200~int *p = &varia"}, {250, "bile;\r\x1b[201~"}},
         1},
        {"incollato senza racchiuderlo", {{0, "int *p = &variabile;\rint **q = &p;\r"}}, 1},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        terminale t;
        O_AL_CASO_DOPO(t.attendi(messaggio_pausa, 1), "");
        premi_a_pezzi(t, caso.pezzi);
        O_AL_CASO_DOPO(fermo_alla_pausa(t, 1 + caso.schermate), "");
        EXPECT_TRUE(t.in_pausa());
    }
}

// Un tasto tenuto giù: la pressione, poi dopo il ritardo della tastiera le
// ripetizioni a 33 ms. Al più due schermate, non una per ripetizione; anche
// se la lezione resta ferma 100 ms ogni 165, come su una macchina carica: le
// ripetizioni accumulate intanto non sono pressioni nuove. I tempi della
// prova li tiene chi prova, girando a vuoto; i casi girano insieme, ognuno
// nel suo terminale, così l'attesa è quella del più lungo.
TEST(Terminale, UnTastoTenutoGiuFaAvanzareAlPiuDueSchermate)
{
    const struct {
        const char *nome;
        int ripetizioni;
        int ferma_ogni_ms; // 0: la lezione gira sempre
        int ritardo_ms, periodo_ms;
    } casi[] = {{"a macchina libera", 20, 0, 400, 33},
                {"con la lezione ferma 100 ms ogni 165", 60, 165, 400, 33},
                // 4 s, con la ripetizione più lenta: la seconda copia conta,
                // le altre si riconoscono dal ritmo.
                {"ripetizione lenta, ritardo 1000 e periodo 500", 7, 0, 1000, 500},
                {"ripetizione lenta, ritardo 250 e periodo 400", 10, 0, 250, 400}};
    enum class cosa { tasto, ferma, riprendi };
    struct evento {
        long long quando;
        std::size_t caso;
        cosa che;
    };
    std::vector<std::unique_ptr<terminale>> t;
    std::vector<evento> eventi;
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        const auto &caso = casi[i];
        t.push_back(std::make_unique<terminale>());
        eventi.push_back({0, i, cosa::tasto});
        long long fine = 0;
        for (int r = 0; r < caso.ripetizioni; ++r) {
            fine = caso.ritardo_ms + caso.periodo_ms * r;
            eventi.push_back({fine, i, cosa::tasto});
        }
        for (long long quando = 20; caso.ferma_ogni_ms > 0 && quando < fine;
             quando += caso.ferma_ogni_ms) {
            eventi.push_back({quando, i, cosa::ferma});
            eventi.push_back({quando + 100, i, cosa::riprendi});
        }
    }
    for (std::size_t i = 0; i < t.size(); ++i)
        ASSERT_TRUE(t[i]->attendi(messaggio_pausa, 1)) << casi[i].nome;
    // La prima pressione arriva quando chi guarda ha visto la schermata.
    aspetta_ms(reazione_ms);
    std::stable_sort(eventi.begin(), eventi.end(),
                     [](const auto &x, const auto &y) { return x.quando < y.quando; });
    const auto inizio = std::chrono::steady_clock::now();
    for (const auto &e : eventi) {
        while (std::chrono::steady_clock::now() - inizio < std::chrono::milliseconds(e.quando)) {
        }
        if (e.che == cosa::tasto)
            t[e.caso]->premi("x");
        else
            t[e.caso]->segnale(e.che == cosa::ferma ? SIGSTOP : SIGCONT);
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(casi[i].nome);
        t[i]->segnale(SIGCONT);
        t[i]->tace(300);
        EXPECT_GE(t[i]->conta(messaggio_pausa), 2);
        EXPECT_LE(t[i]->conta(messaggio_pausa), 3) << t[i]->schermo();
    }
}

// Ctrl+C con l'uscita del terminale sospesa (Ctrl+S, tcflow): la lezione
// finisce subito, senza aspettare che l'uscita riprenda.
TEST(Terminale, CtrlCConLUscitaSospesaChiudeSubito)
{
    terminale t;
    ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
    ASSERT_TRUE(t.in_pausa());
    t.uscita_sospesa(true);
    t.premi("\x03");
    const auto prima = std::chrono::steady_clock::now();
    const int stato = t.prossimo_stato();
    const auto durata = std::chrono::steady_clock::now() - prima;
    t.uscita_sospesa(false);
    ASSERT_TRUE(WIFSIGNALED(stato)) << stato;
    EXPECT_EQ(WTERMSIG(stato), SIGINT);
    // La sola attesa è quella, al più 100 ms, di un terminale che prenda
    // l'ultima scrittura; il margine è largo per la macchina carica.
    EXPECT_LT(durata, std::chrono::seconds(2));
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
}

// Alla fine della lezione nulla di quel che si è premuto o incollato resta
// per la shell, che lo eseguirebbe come comandi: neanche quel che arriva
// ancora mentre la lezione finisce, da un lettore di codici a barre.
TEST(Terminale, NullaDiIncollatoArrivaAllaShell)
{
    const struct {
        const char *nome;
        std::vector<pezzo> pezzi;
    } casi[] = {
        {"incollato", {{0, "echo ciao\recho due\r"}}},
        {"incollato racchiuso", {{0, "\x1b[200~echo ciao\recho due\r\x1b[201~"}}},
        {"lettore di codici a barre, 15 ms a carattere",
         [] {
             std::vector<pezzo> pezzi;
             for (char c : std::string("8012345678905\r"))
                 pezzi.push_back({15, std::string(1, c)});
             return pezzi;
         }()},
        {"Invio tenuto: la ripetizione parte dopo 400 ms e dura un secondo",
         [] {
             std::vector<pezzo> pezzi = {{0, "\r"}};
             for (int i = 0; i < 30; ++i)
                 pezzi.push_back({i == 0 ? 400 : 33, "\r"});
             return pezzi;
         }()},
        {"Invio tenuto 3 s alla ripetizione più lenta: ritardo 1000, periodo 500",
         [] {
             std::vector<pezzo> pezzi = {{0, "\r"}};
             for (int i = 0; i < 5; ++i)
                 pezzi.push_back({i == 0 ? 1000 : 500, "\r"});
             return pezzi;
         }()},
        {"Invio tenuto, le ripetizioni a grappoli di 3-5 ogni 100-300 ms",
         [] {
             std::vector<pezzo> pezzi = {{0, "\r"}, {500, "\r"}};
             for (int i = 0; i < 12; ++i)
                 for (int j = 0; j < 3 + i % 3; ++j)
                     pezzi.push_back({j == 0 ? 100 + (i % 3) * 100 : 0, "\r"});
             return pezzi;
         }()},
        {"Invio, poi un comando scritto 300 ms dopo",
         {{0, "\r"}, {300, "e"}, {60, "c"}, {60, "h"}, {60, "o"}, {60, "\r"}}},
    };
    // I casi girano insieme, ognuno nel suo terminale: l'attesa è quella
    // del più lungo, e i tempi dei pezzi di ciascuno restano i suoi.
    std::vector<std::unique_ptr<terminale>> t;
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        avvio come;
        come.shell_dopo_ms = 500;
        t.push_back(std::make_unique<terminale>(come));
    }
    // Un tasto diverso per pausa: lo stesso di corsa sarebbe una ripetizione.
    const std::string tasti = "abcdef";
    const int ultima = pause_della_lezione();
    for (int schermata = 1; schermata <= ultima; ++schermata) {
        for (std::size_t i = 0; i < t.size(); ++i)
            ASSERT_TRUE(t[i]->attendi(messaggio_pausa, schermata))
                << casi[i].nome << ", pausa " << schermata << ":\n"
                << t[i]->schermo();
        if (schermata < ultima)
            for (auto &uno : t)
                uno->premi(tasti.substr(static_cast<std::size_t>(schermata - 1) % tasti.size(), 1));
    }
    // All'ultima pausa: il primo tasto chiude la lezione, il resto arriva
    // mentre finisce. I pezzi di tutti i casi, in ordine di tempo.
    aspetta_ms(reazione_ms);
    std::vector<std::pair<long long, std::size_t>> quando; // (momento, caso)
    std::vector<std::size_t> prossimo(t.size(), 0);
    for (std::size_t i = 0; i < t.size(); ++i) {
        long long momento = 0;
        for (const auto &p : casi[i].pezzi)
            quando.push_back({momento += p.dopo_ms, i});
    }
    std::stable_sort(quando.begin(), quando.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    const auto inizio = std::chrono::steady_clock::now();
    for (const auto &[momento, i] : quando) {
        std::this_thread::sleep_until(inizio + std::chrono::milliseconds(momento));
        t[i]->premi(casi[i].pezzi[prossimo[i]++].byte);
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(casi[i].nome);
        const int stato = t[i]->fine();
        O_AL_CASO_DOPO(WIFEXITED(stato), stato);
        EXPECT_EQ(WEXITSTATUS(stato), 0);
        EXPECT_EQ(t[i]->rimasti(), 0);
    }
}

// Tasti premuti in anticipo, a velocità di persona, valgono per le pause
// dopo: nessuno si perde. Quel che si preme prima della prima schermata (un
// secondo Invio mentre la lezione parte) non vale: la prima schermata si
// vede sempre.
TEST(Terminale, UnTastoInAnticipoValePerLaPausaDopo)
{
    const struct {
        const char *nome;
        std::vector<std::string> tasti;
        bool prima_della_schermata;
        int schermate; // quante ne fa avanzare
    } casi[] = {
        {"una lettera prima della prima schermata", {"a"}, true, 0},
        {"un secondo Invio all'avvio", {"\r"}, true, 0},
        {"due lettere", {"a", "b"}, false, 2},
        {"due lettere accentate", {"\xc3\xa8", "\xc3\xa0"}, false, 2},
        {"frecce e lettere", {"\x1b[B", "z", "\x1b[A"}, false, 3},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        terminale t;
        if (!caso.prima_della_schermata) {
            O_AL_CASO_DOPO(t.attendi(messaggio_pausa, 1), "");
        }
        for (const auto &tasto : caso.tasti) {
            t.premi(tasto);
            aspetta_ms(persona / 2);
        }
        O_AL_CASO_DOPO(fermo_alla_pausa(t, 1 + caso.schermate), "");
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
        {"Ctrl+C", "\x03", SIGINT},    {"Ctrl+\\", "\x1c", SIGQUIT},
        {"SIGTERM", nullptr, SIGTERM}, {"SIGHUP, la finestra chiusa", nullptr, SIGHUP},
        {"SIGALRM", nullptr, SIGALRM}, {"SIGUSR1", nullptr, SIGUSR1},
        {"SIGPIPE", nullptr, SIGPIPE},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        terminale t;
        O_AL_CASO_DOPO(t.attendi(messaggio_pausa, 1), "");
        t.premi("x");
        O_AL_CASO_DOPO(t.attendi(messaggio_pausa, 2), "");
        O_AL_CASO_DOPO(t.in_pausa(), "");
        if (caso.tasto)
            t.premi(caso.tasto);
        else
            t.segnale(caso.numero);
        const int stato = t.fine();
        O_AL_CASO_DOPO(WIFSIGNALED(stato), stato);
        EXPECT_EQ(WTERMSIG(stato), caso.numero);
        EXPECT_TRUE(terminale_rimesso(t));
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
        avvio come;
        come.segnali_ignorati = {caso.numero};
        terminale t(come);
        O_AL_CASO_DOPO(t.attendi(messaggio_pausa, 1), "");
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
    t.tace(100);
    EXPECT_TRUE(terminale_rimesso(t));

    const auto schermo = t.schermo();
    t.fg();
    ASSERT_TRUE(WIFCONTINUED(t.prossimo_stato()));
    EXPECT_TRUE(t.attendi(schermo + incollato_si));
    EXPECT_TRUE(t.in_pausa());
    EXPECT_TRUE(t.tace(200));
    // Nulla di nuovo da vedere: solo gli incollati di nuovo racchiusi.
    EXPECT_EQ(t.schermo(), schermo + incollato_si);

    t.premi("x");
    EXPECT_TRUE(fermo_alla_pausa(t, 2));
}

// Avviato da un lanciatore (xterm -e, un'icona, tmux new-session) non c'è
// una shell che lo possa riprendere, e il sistema scarta la fermata: la
// pausa resta intera, senza eco, e il tasto dopo va avanti di una schermata.
TEST(Terminale, CtrlZSenzaShellLasciaLaPausaIntera)
{
    avvio come;
    come.come = avvio::orfano;
    terminale t(come);
    ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
    const auto schermo = t.schermo();
    t.premi("\x1a");
    for (int i = 0; i < 10 && !t.tace(300); ++i) {
    }
    EXPECT_TRUE(t.in_pausa());
    // Il terminale dato e subito ripreso: nessun'altra traccia sullo schermo.
    EXPECT_EQ(t.schermo(), schermo + incollato_no + incollato_si);
    t.premi("x");
    ASSERT_TRUE(fermo_alla_pausa(t, 2));
    // Nessuna x oltre a quelle della lezione (un indirizzo ne ha una).
    EXPECT_EQ(t.conta("x"), scritte_dalla_lezione("x", 2)) << t.schermo();
}

// Avviato con &: non tocca il terminale della shell, e kill %1 lo chiude.
TEST(Terminale, InBackgroundKillLoChiudeELaShellNonCambia)
{
    avvio come;
    come.come = avvio::sfondo;
    terminale t(come);
    ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
    t.kill_lavoro();
    const int stato = t.fine();
    ASSERT_TRUE(WIFSIGNALED(stato)) << stato;
    EXPECT_EQ(WTERMSIG(stato), SIGTERM);
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
}

// Ctrl+Z, la shell riprende il terminale con le sue impostazioni, poi
// kill %1: il programma che muore non le tocca.
TEST(Terminale, CtrlZPoiKillLasciaLeImpostazioniDellaShell)
{
    for (int volta = 0; volta < 5; ++volta) {
        SCOPED_TRACE("volta " + std::to_string(volta));
        terminale t;
        O_AL_CASO_DOPO(t.attendi(messaggio_pausa, 1), "");
        t.premi("\x1a");
        O_AL_CASO_DOPO(WIFSTOPPED(t.prossimo_stato()), "");
        t.shell_riprende();
        for (int i = 0; i < 1000 && !stesse_impostazioni(t.impostazioni(), t.impostazioni_shell());
             ++i)
            t.tace(5);
        t.kill_lavoro();
        const int stato = t.fine();
        O_AL_CASO_DOPO(WIFSIGNALED(stato), stato);
        EXPECT_EQ(WTERMSIG(stato), SIGTERM);
        EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.impostazioni_shell()));
    }
}

// Uno standard input lasciato non bloccante: la pausa aspetta lo stesso,
// senza consumare CPU.
TEST(Terminale, ConLIngressoNonBloccanteLaPausaAspettaSenzaGirareAVuoto)
{
    avvio come;
    come.ingresso_non_bloccante = true;
    terminale t(come);
    ASSERT_TRUE(t.attendi(messaggio_pausa, 1));
    const long prima = t.cpu_ms();
    EXPECT_TRUE(t.tace(500));
    EXPECT_LT(t.cpu_ms() - prima, 100);
    t.premi("\x1b[A");
    EXPECT_TRUE(fermo_alla_pausa(t, 2));
    t.premi("\x1b");
    EXPECT_TRUE(fermo_alla_pausa(t, 3));
}

// Al terminale ma con la lezione su un file o in una pipe: nessuno vede le
// schermate, quindi nessuna pausa, nessun messaggio, il terminale intatto.
// Il file riceve la lezione esatta, come con < /dev/null.
TEST(Terminale, ConLUscitaSuFileOPipeNonAspettaENonScriveMessaggi)
{
    for (const bool pipe_ : {false, true}) {
        SCOPED_TRACE(pipe_ ? "pipe" : "file");
        int lettura = -1, scrittura = -1;
        char percorso[] = "/tmp/puntatori-lezione-XXXXXX";
        if (pipe_) {
            int estremi[2];
            ASSERT_EQ(pipe(estremi), 0);
            lettura = estremi[0];
            scrittura = estremi[1];
        } else {
            scrittura = mkstemp(percorso);
            ASSERT_GE(scrittura, 0);
        }
        avvio come;
        come.uscita = scrittura;
        terminale t(come);
        close(scrittura);
        std::string lezione;
        if (pipe_) {
            char blocco[4096];
            for (ssize_t n; (n = read(lettura, blocco, sizeof blocco)) > 0;)
                lezione.append(blocco, static_cast<std::size_t>(n));
            close(lettura);
        }
        const int stato = t.fine();
        O_AL_CASO_DOPO(WIFEXITED(stato), stato);
        EXPECT_EQ(WEXITSTATUS(stato), 0);
        if (!pipe_) {
            lezione = leggi_file(percorso);
            unlink(percorso);
        }
        EXPECT_EQ(senza_indirizzi(lezione), lezione_attesa());
        EXPECT_EQ(t.schermo(), "");
        EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
    }
}

// Al terminale ma con l'uscita su un disco pieno: niente da vedere, quindi
// nessuna pausa che aspetti un tasto; il messaggio d'errore sì, e lo stato 1.
TEST(Terminale, ConLUscitaGuastaNonAspettaTastiEDiceLErrore)
{
    avvio come;
    come.uscita = open("/dev/full", O_WRONLY);
    ASSERT_GE(come.uscita, 0);
    terminale t(come);
    close(come.uscita);
    const int stato = t.fine();
    ASSERT_TRUE(WIFEXITED(stato)) << stato;
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    EXPECT_EQ(t.conta("puntatori: "), 1) << t.schermo();
    EXPECT_EQ(t.conta(messaggio_pausa), 0);
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
}

// Una lezione che legge dalla tastiera tra due pause: la riga si scrive con
// l'eco del terminale, Invio la manda, e non vale come tasto della pausa
// dopo, che ne aspetta uno nuovo.
TEST(Terminale, StdCinLeggeUnaRigaConLEcoTraDuePause)
{
    avvio come;
    come.programma = PUNTATORI_LEGGI;
    terminale t(come);
    ASSERT_TRUE(t.attendi("scrivi un numero: ")) << t.schermo();
    t.premi("42\r");
    ASSERT_TRUE(t.attendi("scrivi un numero: 42")) << t.schermo();
    ASSERT_TRUE(t.attendi("hai scritto 42, il doppio fa 84")) << t.schermo();
    ASSERT_TRUE(t.attendi(messaggio_pausa)) << t.schermo();
    EXPECT_TRUE(t.tace(300));
    EXPECT_EQ(t.conta("come ti chiami?"), 0);
    t.premi("x");
    ASSERT_TRUE(t.attendi("come ti chiami? ")) << t.schermo();
    t.premi("Mara\r");
    ASSERT_TRUE(t.attendi("ciao Mara")) << t.schermo();
    ASSERT_TRUE(t.attendi(messaggio_pausa, 2)) << t.schermo();
    t.premi("\r");
    const int stato = t.fine();
    ASSERT_TRUE(WIFEXITED(stato)) << stato;
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_TRUE(stesse_impostazioni(t.impostazioni(), t.iniziali()));
}

// Su macOS poll() non funziona con i terminali (risponde subito POLLNVAL):
// il programma aspetta i tasti con select(), e non chiede poll() a nessuna
// libreria. Lo dice la tabella dei simboli che il programma importa.
TEST(Terminale, AspettaITastiConSelectENonConPoll)
{
    FILE *simboli_importati = popen("nm -D --undefined-only '" PUNTATORI "'", "r");
    ASSERT_NE(simboli_importati, nullptr);
    std::set<std::string> simboli;
    char riga[512];
    while (std::fgets(riga, sizeof riga, simboli_importati)) {
        std::istringstream campi(riga);
        std::string tipo, nome;
        campi >> tipo >> nome;
        simboli.insert(nome.substr(0, nome.find('@')));
    }
    ASSERT_EQ(pclose(simboli_importati), 0);
    EXPECT_EQ(simboli.count("select"), 1u);
    for (const char *vietato : {"poll", "ppoll", "__poll_chk", "__ppoll_chk", "epoll_wait"})
        EXPECT_EQ(simboli.count(vietato), 0u) << vietato;
}

} // namespace
