// Console su Windows, con le funzioni della console stessa: nessun
// interprete dei comandi, nessun processo avviato. Funziona anche dove il
// prompt dei comandi è disattivato. Usa solo funzioni che la console
// classica, Windows Terminal e quella di Wine hanno tutte (provata solo in
// quella di Wine). Il modo della console non si cambia:
// Ctrl+C e la finestra chiusa fanno quel che fanno per ogni programma.
// Fuori da Windows il file è vuoto: g++ *.cpp compila la lezione su ogni
// sistema.
#ifdef _WIN32

#include <bitset>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include <windows.h>

#include "console_piattaforma.h"
#include "regole_tasti.h"

namespace {

// Il runtime C passerebbe alla console un carattere alla volta, e ogni
// scrittura è un viaggio fino alla console. Così una schermata arriva in
// poche scritture; comando_console svuota tutto prima di ogni comando.
struct uscita_a_blocchi {
    uscita_a_blocchi()
    {
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14);
    }
} uscita_a_blocchi_;

// Il sorgente della lezione è in UTF-8 (è, perché, più): alla console va
// in UTF-16 con WriteConsoleW, che ogni console mostra come l'insegnante
// l'ha scritto, qualunque sia la sua codifica (e cmd.exe, che la divide con
// la lezione, la ritrova com'era). Su un file o in una pipe arrivano gli
// stessi byte del sorgente, in UTF-8.
class console_in_utf16 : public std::streambuf {
  public:
    explicit console_in_utf16(HANDLE uscita) : uscita_(uscita)
    {
        setp(buffer_, buffer_ + sizeof buffer_);
    }

  protected:
    int_type overflow(int_type c) override
    {
        if (!manda())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        return manda() ? 0 : -1;
    }

  private:
    // Tutto il testo scritto, salvo una lettera a metà (i suoi byte restano
    // per la prossima volta).
    bool manda()
    {
        const int quanti = static_cast<int>(pptr() - pbase());
        int intera = quanti;
        // Indietro fino all'inizio dell'ultima lettera: se è a metà, aspetta.
        int inizio = quanti;
        while (inizio > 0 && quanti - inizio < 4 &&
               (static_cast<unsigned char>(pbase()[inizio - 1]) & 0xc0) == 0x80)
            --inizio;
        if (inizio > 0) {
            const unsigned char primo = static_cast<unsigned char>(pbase()[inizio - 1]);
            const int lunga = primo >= 0xf0 ? 4 : primo >= 0xe0 ? 3 : primo >= 0xc0 ? 2 : 1;
            if (lunga > 1 && quanti - (inizio - 1) < lunga)
                intera = inizio - 1;
        }
        bool bene = true;
        if (intera > 0) {
            const int larghi = MultiByteToWideChar(CP_UTF8, 0, pbase(), intera, nullptr, 0);
            std::wstring testo(static_cast<std::size_t>(larghi), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, pbase(), intera, &testo[0], larghi);
            DWORD scritti = 0;
            bene = WriteConsoleW(uscita_, testo.data(), static_cast<DWORD>(testo.size()), &scritti,
                                 nullptr) != 0;
        }
        const int resto = quanti - intera;
        std::memmove(buffer_, pbase() + intera, static_cast<std::size_t>(resto));
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(resto);
        return bene;
    }

    HANDLE uscita_;
    char buffer_[1 << 14];
};

struct uscita_in_utf16 {
    uscita_in_utf16()
    {
        const HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
        CONSOLE_SCREEN_BUFFER_INFO schermo;
        if (!GetConsoleScreenBufferInfo(uscita, &schermo))
            return;
        static console_in_utf16 console(uscita);
        std::cout.rdbuf(&console);
    }
    std::ios_base::Init flussi;
} uscita_in_utf16_;

} // namespace

// Come "cls" di cmd: ogni cella vuota, con i colori attuali, e il cursore in
// alto a sinistra. Su un file, una pipe o NUL non c'è schermo da pulire.
void pulisci_schermo()
{
    const HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO schermo;
    if (!GetConsoleScreenBufferInfo(uscita, &schermo))
        return;
    const DWORD celle = static_cast<DWORD>(schermo.dwSize.X) * static_cast<DWORD>(schermo.dwSize.Y);
    const COORD angolo = {0, 0};
    DWORD fatte;
    FillConsoleOutputCharacterW(uscita, L' ', celle, angolo, &fatte);
    FillConsoleOutputAttribute(uscita, schermo.wAttributes, celle, angolo, &fatte);
    SetConsoleCursorPosition(uscita, angolo);
}

namespace {

// Shift, Ctrl, Alt, i blocchi e i tasti Windows da soli non sono un tasto.
bool solo_modificatore(WORD tasto)
{
    switch (tasto) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

// Con Alt premuto le cifre del tastierino compongono un carattere (Alt+0232
// è "è"): non sono tasti, il tasto è il carattere che ne esce.
bool cifra_con_alt(const KEY_EVENT_RECORD &tasto)
{
    const DWORD stato = tasto.dwControlKeyState;
    const bool alt = (stato & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (stato & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    if (!alt || ctrl)
        return false;
    const WORD codice = tasto.wVirtualKeyCode;
    if (codice >= VK_NUMPAD0 && codice <= VK_NUMPAD9)
        return true;
    // Col blocco numerico spento le cifre del tastierino arrivano come
    // frecce e Ins, ma senza il segno dei tasti "estesi".
    if (stato & ENHANCED_KEY)
        return false;
    switch (codice) {
    case VK_INSERT:
    case VK_END:
    case VK_DOWN:
    case VK_NEXT:
    case VK_LEFT:
    case VK_CLEAR:
    case VK_RIGHT:
    case VK_HOME:
    case VK_UP:
    case VK_PRIOR:
        return true;
    default:
        return false;
    }
}

// Un tasto premuto: la pressione di un tasto che non sia solo un
// modificatore. Rilasci, mouse, fuoco, finestra e menu non contano.
bool e_un_tasto(const INPUT_RECORD &evento)
{
    if (evento.EventType != KEY_EVENT)
        return false;
    const KEY_EVENT_RECORD &tasto = evento.Event.KeyEvent;
    if (!tasto.bKeyDown)
        // Il carattere composto con Alt+tastierino arriva lasciando Alt.
        return tasto.wVirtualKeyCode == VK_MENU && tasto.uChar.UnicodeChar != 0;
    return !solo_modificatore(tasto.wVirtualKeyCode) && !cifra_con_alt(tasto);
}

// I tasti giù adesso: un'altra pressione di un tasto già giù, senza
// rilascio in mezzo, è la ripetizione automatica di un tasto tenuto giù.
// Vale da una pausa all'altra.
std::bitset<256> tasti_giu;

enum class genere {
    niente,      // rilascio, modificatore, mouse, fuoco, finestra, menu
    tasto,       // la pressione di un tasto
    ripetizione, // di nuovo giù un tasto già giù
};

// Aggiorna i tasti giù e dice che cos'è l'evento.
genere classifica(const INPUT_RECORD &evento)
{
    if (evento.EventType == FOCUS_EVENT) {
        // Fuori dalla finestra i rilasci non arrivano: si ricomincia da capo.
        tasti_giu.reset();
        return genere::niente;
    }
    if (evento.EventType != KEY_EVENT)
        return genere::niente;
    const KEY_EVENT_RECORD &tasto = evento.Event.KeyEvent;
    const std::size_t codice = tasto.wVirtualKeyCode & 0xff;
    bool gia_giu = false;
    if (!tasto.bKeyDown) {
        tasti_giu.reset(codice);
    } else if (codice != 0) {
        // Senza codice (un carattere incollato) non c'è tasto da tenere giù.
        gia_giu = tasti_giu.test(codice);
        tasti_giu.set(codice);
    }
    if (!e_un_tasto(evento))
        return genere::niente;
    return gia_giu ? genere::ripetizione : genere::tasto;
}

// Il tasto come lo confronta la regola delle ripetizioni: codice e carattere.
// Da un terminale (la console di Wine, una console remota) un tasto tenuto
// arriva come pressioni e rilasci ripetuti: sono le sue copie.
std::string identita(const INPUT_RECORD &evento)
{
    const KEY_EVENT_RECORD &tasto = evento.Event.KeyEvent;
    return std::to_string(tasto.wVirtualKeyCode) + ':' + std::to_string(tasto.uChar.UnicodeChar);
}

// L'orologio dei tasti (regole_tasti.h).
long long orologio_ms()
{
    static LARGE_INTEGER frequenza = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER ora;
    QueryPerformanceCounter(&ora);
    return ora.QuadPart * 1000 / frequenza.QuadPart;
}

// Gli eventi della console, letti a blocchi: un incollato lungo arriva come
// migliaia di eventi, e leggerli uno per attesa fermerebbe la lezione per
// secondi. Il momento d'arrivo di un evento è quello della lettura che lo
// trova.
class coda_eventi {
  public:
    // Il prossimo evento, se arriva entro la scadenza (-1: senza limite).
    // false anche se l'ingresso non si legge.
    bool prossimo(INPUT_RECORD &evento, long long scadenza)
    {
        if (letti_ == quanti_) {
            const HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
            const long long resta = scadenza < 0 ? 0 : scadenza - orologio_ms();
            const DWORD attesa = scadenza < 0 ? INFINITE
                                 : resta > 0  ? static_cast<DWORD>(resta)
                                              : 0;
            if (WaitForSingleObject(ingresso, attesa) != WAIT_OBJECT_0)
                return false;
            letti_ = quanti_ = 0;
            if (!ReadConsoleInputW(ingresso, eventi_, capienza, &quanti_) || quanti_ == 0)
                return false;
            arrivo_ = orologio_ms();
        }
        evento = eventi_[letti_++];
        return true;
    }
    long long arrivo() const
    {
        return arrivo_;
    }

  private:
    static const DWORD capienza = 512;
    INPUT_RECORD eventi_[capienza];
    DWORD quanti_ = 0;
    DWORD letti_ = 0;
    long long arrivo_ = 0;
};

// Per tutta la lezione: le ripetizioni si riconoscono da una pausa all'altra.
coda_eventi coda;
regola_ripetizioni ripetizioni;
// La raffica dell'ultimo tasto contato, che si butta alla pausa dopo: da
// quando arriva il suo ultimo tasto, e quando la pausa è tornata.
bool coda_aperta = false;
long long ultimo_della_raffica = 0;
long long tornato = 0;

// Quel che arriva insieme al tasto di prima è suo: un incollato, i tasti
// premuti mentre la schermata si scriveva. I tasti di una persona arrivano
// dopo. Solo tasti e testo allungano la raffica: mouse, fuoco, finestra e
// menu si leggono e si buttano. Il tempo che la lezione ha passato a
// scrivere la schermata non conta nel buco.
void coda_del_tasto_prima()
{
    if (!coda_aperta)
        return;
    coda_aperta = false;
    // Quel che è arrivato mentre la lezione scriveva la schermata è già in
    // coda: se è tornata presto, è della raffica.
    long long scadenza = fine_della_raffica(ultimo_della_raffica, orologio_ms(), tornato);
    INPUT_RECORD evento;
    while (coda.prossimo(evento, scadenza)) {
        if (evento.EventType == KEY_EVENT) {
            ultimo_della_raffica = coda.arrivo();
            scadenza = ultimo_della_raffica + attesa_coda_ms;
        }
        if (classifica(evento) != genere::niente)
            ripetizioni.segue(identita(evento), coda.arrivo());
    }
}

} // namespace

// Chi legge e chi scrive non cambia finché non cambiano le maniglie: ogni
// domanda è un viaggio fino alla console, e a ogni pausa sarebbero tre
// prima del messaggio.
situazione_console leggi_situazione()
{
    static bool letta = false;
    static HANDLE ingresso_letto, uscita_letta;
    static situazione_console situazione{};
    const HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    if (letta && ingresso == ingresso_letto && uscita == uscita_letta)
        return situazione;
    letta = true;
    ingresso_letto = ingresso;
    uscita_letta = uscita;
    DWORD modo;
    situazione.ingresso_console = GetConsoleMode(ingresso, &modo);
    CONSOLE_SCREEN_BUFFER_INFO schermo;
    situazione.uscita_console = GetConsoleScreenBufferInfo(uscita, &schermo);
    // Avviati con CREATE_NO_WINDOW c'è una console ma nessuna finestra. Non
    // IsWindowVisible: Windows Terminal dà alla console una finestra nascosta
    // mentre tutto si vede.
    situazione.con_finestra = GetConsoleWindow() != nullptr;
    return situazione;
}

void leggi_un_byte()
{
    char byte;
    DWORD letti;
    ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &letti, nullptr);
}

namespace {

// Alla prima pausa: quel che è arrivato prima della prima schermata (un
// secondo Invio mentre la lezione partiva) non vale; un tasto ancora giù
// da allora (l'Invio che l'ha avviata) manda solo ripetizioni.
void prima_pausa()
{
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    // Quel che è ancora per strada (una console che legge un terminale lo
    // consegna quando si legge): nessuno risponde a una schermata in meno
    // di così.
    const long long fino_a = orologio_ms() + attesa_prima_schermata_ms;
    INPUT_RECORD evento;
    while (coda.prossimo(evento, fino_a))
        classifica(evento);
    for (int codice = 1; codice < 256; ++codice)
        if (!solo_modificatore(static_cast<WORD>(codice)) && (GetAsyncKeyState(codice) & 0x8000))
            tasti_giu.set(static_cast<std::size_t>(codice));
    INPUT_RECORD invio = {};
    invio.EventType = KEY_EVENT;
    invio.Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    invio.Event.KeyEvent.uChar.UnicodeChar = L'\r';
    ripetizioni.partita_con(identita(invio), orologio_ms());
}

} // namespace

void attendi_tasto(void (*invito)())
{
    invito();
    static bool prima = true;
    if (prima)
        prima_pausa();
    prima = false;
    coda_del_tasto_prima();
    INPUT_RECORD evento;
    for (;;) {
        // Finché può arrivare una copia del tasto di prima si aspetta con la
        // scadenza; se non arriva nulla il tasto è stato lasciato.
        const long long scadenza = ripetizioni.scadenza();
        if (!coda.prossimo(evento, scadenza)) {
            // Senza limite e niente: l'ingresso non si legge, non si aspetta.
            if (scadenza < 0)
                return;
            ripetizioni.silenzio();
            continue;
        }
        // Il mouse che si muove, il fuoco, la finestra arrivano di continuo:
        // arrivati dopo la scadenza, dicono che la copia non è venuta.
        if (scadenza >= 0 && coda.arrivo() > scadenza && evento.EventType != KEY_EVENT)
            ripetizioni.silenzio();
        const genere g = classifica(evento);
        if (g == genere::ripetizione)
            ripetizioni.segue(identita(evento), coda.arrivo());
        else if (g == genere::tasto && ripetizioni.conta(identita(evento), coda.arrivo()))
            break;
    }
    // La schermata dopo si scrive subito; la raffica del tasto si guarda
    // alla pausa dopo.
    coda_aperta = true;
    ultimo_della_raffica = coda.arrivo();
    tornato = orologio_ms();
}

// Quel che resta nella coda della console andrebbe a cmd.exe come comandi,
// anche quel che arriva ancora: il tasto dell'ultima pausa tenuto giù (una
// console su un terminale lo manda come pressioni e rilasci, e nessun tasto
// resta giù), un lettore di codici a barre, un tasto macro. Si butta fino
// alla quiete, dall'ultimo tasto arrivato davvero, poi la coda si svuota.
void scarta_ingresso()
{
    const long long adesso = orologio_ms();
    const long long ultimo = coda_aperta ? ultimo_della_raffica : coda.arrivo();
    coda_aperta = false;
    scarta_fino_alla_quiete(
        adesso, ultimo, [](long long scadenza, letto_alla_fine &letto, long long &arrivo) {
            INPUT_RECORD evento;
            if (!coda.prossimo(evento, scadenza))
                return false;
            // Rilasci, mouse, fuoco e finestra non sono
            // qualcuno che scrive, né una copia.
            const genere g = classifica(evento);
            letto = g == genere::niente ? letto_alla_fine::niente
                    : g == genere::ripetizione || ripetizioni.copia(identita(evento))
                        ? letto_alla_fine::copia
                        : letto_alla_fine::scritto;
            arrivo = coda.arrivo();
            return true;
        });
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
}

#endif
