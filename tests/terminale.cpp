#include "terminale.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

const std::string messaggio_pausa = "Premere un tasto per continuare . . . ";

namespace {

const int pazienza_ms = 10000;

void scrivi_tutto(int fd, const void *dati, size_t quanti)
{
    const char *p = static_cast<const char *>(dati);
    while (quanti > 0) {
        const ssize_t n = write(fd, p, quanti);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        quanti -= static_cast<size_t>(n);
    }
}

// Legge esattamente un int dalla pipe, entro il tempo dato.
bool leggi_int(int fd, int &valore, int millisecondi)
{
    struct pollfd attesa {};
    attesa.fd = fd;
    attesa.events = POLLIN;
    if (poll(&attesa, 1, millisecondi) <= 0)
        return false;
    return read(fd, &valore, sizeof valore) == static_cast<ssize_t>(sizeof valore);
}

// Il guscio: capo della sessione del terminale, come una shell. Avvia il
// programma in un gruppo suo, in primo piano, e riferisce ogni suo stato.
[[noreturn]] void guscio(int servo, int notizie, const std::vector<int> &ignorati,
                         const char *file_uscita)
{
    setsid();
    ioctl(servo, TIOCSCTTY, 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(servo, getpid());
        signal(SIGTTOU, SIG_DFL);
        for (int s : ignorati)
            signal(s, SIG_IGN);
        const struct rlimit niente_core {
            0, 0
        };
        setrlimit(RLIMIT_CORE, &niente_core);
        dup2(servo, 0);
        dup2(servo, 1);
        dup2(servo, 2);
        if (file_uscita)
            dup2(open(file_uscita, O_WRONLY), 1);
        if (servo > 2)
            close(servo);
        close(notizie);
        execl(PUNTATORI, "puntatori", static_cast<char *>(nullptr));
        _exit(127);
    }
    setpgid(figlio, figlio);
    int pid = figlio;
    scrivi_tutto(notizie, &pid, sizeof pid);
    for (;;) {
        int stato = 0;
        const pid_t r = waitpid(figlio, &stato, WUNTRACED | WCONTINUED);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            _exit(1);
        scrivi_tutto(notizie, &stato, sizeof stato);
        if (WIFEXITED(stato) || WIFSIGNALED(stato))
            _exit(0);
    }
}

} // namespace

terminale::terminale(const std::vector<int> &segnali_ignorati, const char *file_uscita)
{
    int servo = -1;
    struct winsize finestra {};
    finestra.ws_row = 40;
    finestra.ws_col = 100;
    if (openpty(&padrone_, &servo, nullptr, nullptr, &finestra) != 0)
        return;
    tcgetattr(servo, &iniziali_);
    int canale[2];
    if (pipe(canale) != 0)
        return;
    guscio_ = fork();
    if (guscio_ == 0) {
        close(padrone_);
        close(canale[0]);
        guscio(servo, canale[1], segnali_ignorati, file_uscita);
    }
    close(servo);
    close(canale[1]);
    notizie_ = canale[0];
    int pid = -1;
    if (leggi_int(notizie_, pid, pazienza_ms))
        programma_ = pid;
}

terminale::~terminale()
{
    if (!finito_ && programma_ > 0) {
        kill(programma_, SIGKILL);
        fine();
    }
    if (guscio_ > 0)
        waitpid(guscio_, nullptr, 0);
    if (notizie_ >= 0)
        close(notizie_);
    if (padrone_ >= 0)
        close(padrone_);
}

bool terminale::leggi(int millisecondi)
{
    struct pollfd attesa {};
    attesa.fd = padrone_;
    attesa.events = POLLIN;
    if (poll(&attesa, 1, millisecondi) <= 0)
        return false;
    char blocco[4096];
    const ssize_t n = read(padrone_, blocco, sizeof blocco);
    if (n <= 0) {
        // Il lato del programma è chiuso: non arriverà altro.
        if (millisecondi > 0)
            usleep(static_cast<useconds_t>(millisecondi) * 1000);
        return false;
    }
    letto_.append(blocco, static_cast<size_t>(n));
    return true;
}

int terminale::conta(const std::string &testo) const
{
    int volte = 0;
    for (auto i = letto_.find(testo); i != std::string::npos; i = letto_.find(testo, i + 1))
        ++volte;
    return volte;
}

bool terminale::leggi_finche(int millisecondi, const std::function<bool()> &basta)
{
    using orologio = std::chrono::steady_clock;
    const auto scadenza = orologio::now() + std::chrono::milliseconds(millisecondi);
    while (!basta()) {
        const auto resta =
            std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - orologio::now());
        if (resta.count() <= 0)
            return false;
        leggi(static_cast<int>(resta.count()));
    }
    return true;
}

bool terminale::attendi(const std::string &testo, int volte)
{
    return leggi_finche(pazienza_ms, [&] { return conta(testo) >= volte; });
}

bool terminale::tace(int millisecondi)
{
    const auto prima = letto_.size();
    return !leggi_finche(millisecondi, [&] { return letto_.size() != prima; });
}

void terminale::premi(const std::string &tasti)
{
    scrivi_tutto(padrone_, tasti.data(), tasti.size());
}

void terminale::segnale(int numero)
{
    kill(programma_, numero);
}

int terminale::prossimo_stato()
{
    int stato = -1;
    if (!leggi_int(notizie_, stato, pazienza_ms))
        return -1;
    if (WIFEXITED(stato) || WIFSIGNALED(stato))
        finito_ = true;
    return stato;
}

int terminale::fine()
{
    for (;;) {
        const int stato = prossimo_stato();
        if (stato == -1 || finito_) {
            // Quel che il programma ha scritto per ultimo.
            while (leggi(0)) {
            }
            return stato;
        }
    }
}

struct termios terminale::impostazioni() const
{
    struct termios attuali {};
    tcgetattr(padrone_, &attuali);
    return attuali;
}

bool terminale::in_pausa() const
{
    const auto attuali = impostazioni();
    return (attuali.c_lflag & (ICANON | ECHO)) == 0 && (attuali.c_lflag & ISIG) != 0;
}

bool stesse_impostazioni(const struct termios &a, const struct termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
