#include "terminale.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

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

// Le impostazioni di una shell col suo editor di riga: né riga né eco.
struct termios modo_shell(const struct termios &iniziali)
{
    struct termios shell = iniziali;
    shell.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    shell.c_cc[VMIN] = 1;
    shell.c_cc[VTIME] = 0;
    return shell;
}

// Il processo del programma, dopo fork: il terminale, l'ambiente, poi exec.
[[noreturn]] void programma(int servo, int notizie, int comandi, const avvio &come)
{
    if (come.come == avvio::orfano) {
        // Capo di una sessione sua, senza una shell che lo possa riprendere.
        setsid();
        ioctl(servo, TIOCSCTTY, 0);
    } else {
        setpgid(0, 0);
        if (come.come == avvio::primo_piano) {
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(servo, getpid());
            signal(SIGTTOU, SIG_DFL);
        }
    }
    // Le disposizioni che una shell dà ai suoi lavori, qualunque cosa abbia
    // ereditato chi avvia le prove (da uno script in background SIGINT arriva
    // ignorato); poi quelle che la prova vuole ignorate.
    for (int s : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
        signal(s, SIG_DFL);
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigprocmask(SIG_SETMASK, &nessuno, nullptr);
    for (int s : come.segnali_ignorati)
        signal(s, SIG_IGN);
    for (const auto &voce : come.ambiente) {
        const auto uguale = voce.find('=');
        if (uguale == std::string::npos)
            unsetenv(voce.c_str());
        else
            setenv(voce.substr(0, uguale).c_str(), voce.substr(uguale + 1).c_str(), 1);
    }
    // Chi prova può girare con più priorità, per tenere i suoi tempi su una
    // macchina carica; la lezione no, gira come per uno studente.
    setpriority(PRIO_PROCESS, 0, 0);
    const struct rlimit niente_core {
        0, 0
    };
    setrlimit(RLIMIT_CORE, &niente_core);
    if (come.ingresso_non_bloccante) {
        // Una descrizione del file sua: solo lo standard input è non bloccante.
        const int ingresso = open(ttyname(servo), O_RDWR | O_NONBLOCK);
        dup2(ingresso, 0);
        close(ingresso);
    } else {
        dup2(servo, 0);
    }
    dup2(servo, 1);
    dup2(servo, 2);
    if (come.uscita >= 0)
        dup2(come.uscita, 1);
    if (servo > 2)
        close(servo);
    close(notizie);
    close(comandi);
    execl(come.programma, "puntatori", static_cast<char *>(nullptr));
    _exit(127);
}

// Il guscio: capo della sessione del terminale, come una shell. Avvia il
// programma in un gruppo suo e riferisce ogni suo stato; esegue i comandi
// della prova come la shell farebbe.
[[noreturn]] void guscio(int servo, int notizie, int comandi, const avvio &come)
{
    if (come.come != avvio::orfano) {
        setsid();
        ioctl(servo, TIOCSCTTY, 0);
    }
    struct termios iniziali {};
    tcgetattr(servo, &iniziali);
    const pid_t figlio = fork();
    if (figlio == 0)
        programma(servo, notizie, comandi, come);
    if (figlio < 0)
        _exit(1);
    if (come.come != avvio::orfano)
        setpgid(figlio, figlio);
    int pid = figlio;
    scrivi_tutto(notizie, &pid, sizeof pid);
    // La shell cambia il terminale anche quando non è in primo piano.
    signal(SIGTTOU, SIG_IGN);
    for (;;) {
        int stato = 0;
        const pid_t r = waitpid(figlio, &stato, WNOHANG | WUNTRACED | WCONTINUED);
        if (r < 0 && errno != EINTR)
            _exit(1);
        if (r == figlio) {
            scrivi_tutto(notizie, &stato, sizeof stato);
            if (WIFEXITED(stato) || WIFSIGNALED(stato)) {
                // Quel che resta da leggere andrebbe alla shell.
                usleep(static_cast<useconds_t>(come.shell_dopo_ms) * 1000);
                int rimasti = -1;
                ioctl(servo, FIONREAD, &rimasti);
                scrivi_tutto(notizie, &rimasti, sizeof rimasti);
                _exit(0);
            }
            continue;
        }
        struct pollfd attesa {};
        attesa.fd = comandi;
        attesa.events = POLLIN;
        char comando = 0;
        if (poll(&attesa, 1, 5) <= 0 || read(comandi, &comando, 1) != 1)
            continue;
        if (comando == 's') {
            tcsetpgrp(servo, getpgrp());
            const struct termios shell = modo_shell(iniziali);
            tcsetattr(servo, TCSANOW, &shell);
        } else if (comando == 'f') {
            tcsetpgrp(servo, figlio);
            kill(-figlio, SIGCONT);
        } else if (comando == 'k') {
            kill(-figlio, SIGTERM);
            kill(-figlio, SIGCONT);
        }
    }
}

} // namespace

terminale::terminale(const avvio &come)
{
    int servo = -1;
    struct winsize finestra {};
    finestra.ws_row = 40;
    finestra.ws_col = 100;
    if (openpty(&padrone_, &servo, nullptr, nullptr, &finestra) != 0)
        return;
    tcgetattr(servo, &iniziali_);
    int canale[2], ordini[2];
    if (pipe(canale) != 0)
        return;
    if (pipe(ordini) != 0)
        return;
    guscio_ = fork();
    if (guscio_ == 0) {
        close(padrone_);
        close(canale[0]);
        close(ordini[1]);
        guscio(servo, canale[1], ordini[0], come);
    }
    close(servo);
    close(canale[1]);
    close(ordini[0]);
    notizie_ = canale[0];
    comandi_ = ordini[1];
    int pid = -1;
    if (leggi_int(notizie_, pid, pazienza_ms) && pid > 0)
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
    if (comandi_ >= 0)
        close(comandi_);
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
    const bool visto = leggi_finche(pazienza_ms, [&] { return conta(testo) >= volte; });
    if (visto) {
        vista_ = std::chrono::steady_clock::now();
        da_rispondere_ = true;
    }
    return visto;
}

bool terminale::tace(int millisecondi)
{
    const auto prima = letto_.size();
    return !leggi_finche(millisecondi, [&] { return letto_.size() != prima; });
}

void terminale::premi(const std::string &tasti)
{
    if (da_rispondere_) {
        da_rispondere_ = false;
        const auto pronto = vista_ + std::chrono::milliseconds(reazione_ms);
        while (std::chrono::steady_clock::now() < pronto)
            leggi(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       pronto - std::chrono::steady_clock::now())
                                       .count()) +
                  1);
    }
    scrivi_tutto(padrone_, tasti.data(), tasti.size());
}

void terminale::uscita_sospesa(bool sospesa)
{
    const char *nome = ptsname(padrone_);
    const int servo = nome ? open(nome, O_RDWR | O_NOCTTY) : -1;
    if (servo < 0)
        return;
    tcflow(servo, sospesa ? TCOOFF : TCOON);
    close(servo);
}

void terminale::segnale(int numero)
{
    // Mai kill() con 0 o -1: colpirebbe altri processi, o tutti.
    if (programma_ > 0)
        kill(programma_, numero);
}

void terminale::shell_riprende()
{
    scrivi_tutto(comandi_, "s", 1);
}

void terminale::fg()
{
    scrivi_tutto(comandi_, "f", 1);
}

void terminale::kill_lavoro()
{
    scrivi_tutto(comandi_, "k", 1);
}

struct termios terminale::impostazioni_shell() const
{
    return modo_shell(iniziali_);
}

long terminale::cpu_ms() const
{
    // /proc/<pid>/stat: i campi 14 e 15 sono il tempo utente e di sistema.
    std::ifstream stat("/proc/" + std::to_string(programma_) + "/stat");
    std::string testo;
    std::getline(stat, testo);
    const auto dopo_nome = testo.rfind(')');
    if (programma_ <= 0 || dopo_nome == std::string::npos)
        return -1;
    std::istringstream campi(testo.substr(dopo_nome + 2));
    std::string campo;
    long utente = 0, sistema = 0;
    for (int i = 3; i <= 15 && campi >> campo; ++i) {
        if (i == 14)
            utente = std::stol(campo);
        if (i == 15)
            sistema = std::stol(campo);
    }
    return (utente + sistema) * 1000 / sysconf(_SC_CLK_TCK);
}

int terminale::prossimo_stato()
{
    int stato = -1;
    if (!leggi_int(notizie_, stato, pazienza_ms))
        return -1;
    if (WIFEXITED(stato) || WIFSIGNALED(stato)) {
        finito_ = true;
        leggi_int(notizie_, rimasti_, pazienza_ms);
    }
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
