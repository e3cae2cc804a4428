/*
 * Runs a shell line in a child process, gathering its exit status and both output streams through
 * temporary files, and derives the expected lesson output from one recorded transcript. The
 * transcript is cut into text and command marks, from which both the plain text and the screen
 * seen at each pause are rebuilt. Real addresses change between runs, so they are replaced by a
 * fixed placeholder before comparison.
 */
#include "processo.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// I segni della console finta nella trascrizione.
const std::string segno_cls = "<cls>";
const std::string segno_pause = "<pause>";
const std::string messaggio = "Premere un tasto per continuare . . . ";

int file_temporaneo(std::string &percorso)
{
    // mkstemp replaces the X characters in place, so this must be a writable array, and the path
    // is copied only afterwards.
    char modello[] = "/tmp/puntatori-prova-XXXXXX";
    const int fd = mkstemp(modello);
    percorso = modello;
    return fd;
}

} // namespace

std::string leggi_file(const std::string &percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    std::ostringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

std::string tra_apici(const std::string &testo)
{
    std::string risultato = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and reopens it: a'b becomes 'a'\''b'.
    for (char c : testo)
        risultato += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return risultato + "'";
}

std::string trascrizione()
{
    return leggi_file(LEZIONE_ATTESA);
}

std::vector<segno_o_testo> pezzi_trascrizione()
{
    const std::string testo = trascrizione();
    std::vector<segno_o_testo> pezzi;
    for (std::size_t i = 0; i < testo.size();) {
        if (testo.compare(i, segno_cls.size(), segno_cls) == 0) {
            pezzi.push_back({segno_o_testo::pulizia, ""});
            i += segno_cls.size();
        } else if (testo.compare(i, segno_pause.size(), segno_pause) == 0) {
            pezzi.push_back({segno_o_testo::pausa, ""});
            i += segno_pause.size();
        } else {
            // Adjacent characters join one text piece; a mark ends it, so "ab<cls>c" gives text,
            // pulizia, text.
            if (pezzi.empty() || pezzi.back().tipo != segno_o_testo::testo)
                pezzi.push_back({segno_o_testo::testo, ""});
            pezzi.back().scritto += testo[i++];
        }
    }
    return pezzi;
}

std::string lezione_attesa()
{
    std::string testo;
    for (const auto &p : pezzi_trascrizione())
        testo += p.scritto;
    return testo;
}

std::string senza_indirizzi(const std::string &testo)
{
    static const std::regex indirizzo("0x[1-9a-f][0-9a-f]*");
    return std::regex_replace(testo, indirizzo, "0x<indirizzo>");
}

std::vector<std::string> schermate_attese()
{
    // A ogni pausa, quel che c'è dall'ultima pulizia; una pausa prima sulla
    // stessa schermata vi ha lasciato il suo messaggio.
    std::vector<std::string> schermate;
    std::string corrente;
    for (const auto &p : pezzi_trascrizione()) {
        if (p.tipo == segno_o_testo::pulizia) {
            corrente.clear();
        } else if (p.tipo == segno_o_testo::pausa) {
            schermate.push_back(corrente);
            corrente += messaggio + "\n";
        } else {
            corrente += p.scritto;
        }
    }
    return schermate;
}

esito esegui(const std::string &riga)
{
    std::string percorso_uscita, percorso_errori;
    // Files rather than pipes: the parent reads only after the child ends, and a full pipe would
    // block the child until the deadline.
    const int uscita = file_temporaneo(percorso_uscita);
    const int errori = file_temporaneo(percorso_errori);

    const pid_t figlio = fork();
    if (figlio == 0) {
        const int nulla = open("/dev/null", O_RDONLY);
        dup2(nulla, 0);
        dup2(uscita, 1);
        dup2(errori, 2);
        execl("/bin/sh", "sh", "-c", riga.c_str(), static_cast<char *>(nullptr));
        // Reached only if execl fails; _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    close(uscita);
    close(errori);

    esito risultato{-1, "", ""};
    int stato = 0;
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(figlio, &stato, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > scadenza) {
            kill(figlio, SIGKILL);
            // A blocking wait reaps the killed child; its real status is then overwritten by -1 to
            // mark the timeout.
            waitpid(figlio, &stato, 0);
            stato = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exit code 1 stays 1, while death by signal 11 becomes 139.
    if (stato != -1)
        risultato.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    risultato.uscita = leggi_file(percorso_uscita);
    risultato.errori = leggi_file(percorso_errori);
    unlink(percorso_uscita.c_str());
    unlink(percorso_errori.c_str());
    return risultato;
}
