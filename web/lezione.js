// La pagina della lezione: il terminale (xterm.js), i tasti, la fine.
// Il programma (C++ compilato in WebAssembly) gira in un Worker
// (web/lavoratore.js): il suo standard output arriva qui a pezzi, e chiede
// i tasti e le righe da leggere con dei messaggi.
//
// Chi guarda la lezione (la vista per la classe, una misura) si iscrive ai
// suoi momenti con window.lezione.ascolta(nome, funzione), che rende la
// funzione per smettere di ascoltare; chi ascolta e sbaglia (un'eccezione)
// lo dice nella console, e la lezione e gli altri vanno avanti:
//   "testo"   un pezzo dello standard output (Uint8Array), già scritto sul
//             terminale;
//   "pulito"  il terminale è stato pulito: comincia una schermata;
//   "pausa"   la lezione aspetta un tasto, col messaggio sul terminale; il
//             dato è la fotografia del programma (descritta in
//             web/modello.js);
//   "rivista" si guarda una schermata già vista (il suo numero, da 0), o
//             di nuovo quella di adesso (null);
//   "passo"   si guarda un passo: {passo, di, riga, fotografia (dopo il
//             passo), prima (dopo quello prima), schermata, scritto (i byte
//             scritti dalla lezione fin lì)}; si torna ad adesso con
//             "rivista" null;
//   "fine"    la lezione è finita: main è tornato, exit(), o il programma
//             si è fermato ({motivo, riga, fotografia} in quel caso: la
//             memoria e le righe eseguite di quel momento);
//   "inizio"  la lezione comincia (anche di nuovo, con Ricomincia);
//   "dispensa" la lezione intera, da stampare: per ogni pausa quel che il
//             terminale mostra ({testo}) e la fotografia ({fotografia}).
"use strict";

window.lezione = (function () {
  const ascoltatori = { inizio: [], testo: [], pulito: [], pausa: [], fine: [], dispensa: [],
                        rivista: [], passo: [] };
  function avvisa(nome, dato) {
    ascoltatori[nome].slice().forEach(function (f) {
      try {
        f(dato);
      } catch (errore) {
        console.error("Chi ascolta «" + nome + "» ha sbagliato:", errore);
      }
    });
  }
  const lezione = {
    ascolta: function (nome, funzione) {
      ascoltatori[nome].push(funzione);
      return function () {
        const i = ascoltatori[nome].indexOf(funzione);
        if (i >= 0) ascoltatori[nome].splice(i, 1);
      };
    },
    // La tastiera torna alla lezione (dopo un pulsante della pagina).
    tastiera: function () {},
  };

  const avviso = document.getElementById("avviso");
  // Senza WebAssembly il programma non parte: lo si dice, in italiano.
  if (typeof WebAssembly !== "object") {
    avviso.textContent = "Questo browser non sa eseguire la lezione (manca " +
      "WebAssembly). Serve un browser aggiornato: Chrome, Edge, Firefox o Safari.";
    // Senza WebAssembly la lezione non si crea: non si comincia.
    return lezione;
  }

  // Il programma della pagina gira: l'avviso per chi non lo vede partire
  // (uno script bloccato dalla rete della scuola) non serve. Torna se il
  // programma si ferma prima di cominciare.
  avviso.hidden = true;
  function non_parte() {
    avviso.textContent = "La lezione non è partita: il browser, o la rete della " +
      "scuola, non lascia eseguire il programma della pagina (WebAssembly). " +
      "Provare ad aprire il file da una chiavetta o in un altro browser.";
    avviso.hidden = false;
  }
  // Un errore prima che il programma parta (WebAssembly vietato dalla
  // Content-Security-Policy della scuola) lo ferma senza onAbort.
  let partito = false;
  window.addEventListener("error", function () {
    if (!partito) non_parte();
  });

  // Le parole del terminale per i lettori di schermo, in italiano.
  Terminal.strings.promptLabel = "Terminale della lezione";

  const COLONNE = 80;
  const RIGHE = 25;
  // Sotto questa dimensione il testo non si legge più: la pagina scorre.
  const CARATTERE_MINIMO = 10;
  // La fascia sotto il terminale che prende la memoria: un terzo della
  // finestra (a 4:3 e a 5:4 sì, a 16:10 e a 16:9 no).
  const FASCIA_PER_LA_MEMORIA = 1 / 3;
  const CARATTERE_MASSIMO = 48;

  const terminale = new Terminal({
    cols: COLONNE,
    rows: RIGHE,
    fontSize: 20,
    fontFamily: "DejaVu Sans Mono, Consolas, Menlo, monospace",
    // Il programma va a capo con "\n", come su ogni console.
    convertEol: true,
    // Un lettore di schermo legge ogni schermata a uno studente cieco.
    screenReaderMode: true,
    // Una schermata più alta del terminale si rilegge scorrendo, come in
    // un terminale; "cls" la pulisce tutta.
    scrollback: 1000,
    theme: { background: "#101010", foreground: "#f0f0f0" },
  });
  const riquadro = document.getElementById("terminale");
  const fine_lezione = document.getElementById("fine");
  const ricomincia = document.getElementById("ricomincia");
  const gira = document.getElementById("gira");
  const lavora_ancora = document.getElementById("lavora");
  const ferma = document.getElementById("ferma");
  // Mentre la lezione legge: la fine dell'input (come Ctrl+D in un
  // terminale) e Ferma.
  const legge = document.getElementById("legge");
  const fine_input = document.getElementById("fine-input");
  const ferma_lettura = document.getElementById("ferma-lettura");

  // Lo schermo del terminale con un carattere, con il conto di xterm.js
  // (la W misurata su una tela, l'altezza delle celle in pixel interi del
  // dispositivo): così le prove non ridisegnano il terminale, e da
  // qualunque misura si parta si arriva alla stessa (un pannello nascosto
  // e rimostrato ridà lo stesso terminale).
  const tela = typeof OffscreenCanvas === "function"
    ? new OffscreenCanvas(1, 1).getContext("2d") : null;
  let campione = null;
  function schermo_con(carattere) {
    let larga;
    let alta;
    const famiglia = terminale.options.fontFamily;
    let metrica = null;
    if (tela) {
      tela.font = carattere + "px " + famiglia;
      metrica = tela.measureText("W");
    }
    if (metrica && "fontBoundingBoxAscent" in metrica) {
      larga = metrica.width;
      alta = metrica.fontBoundingBoxAscent + metrica.fontBoundingBoxDescent;
    } else {
      // Senza le metriche della tela xterm.js misura una riga di W.
      if (!campione) {
        campione = document.createElement("span");
        campione.setAttribute("aria-hidden", "true");
        campione.style.cssText = "position:absolute;visibility:hidden;white-space:pre;" +
          "font-kerning:none";
        campione.textContent = "W".repeat(32);
        riquadro.appendChild(campione);
      }
      campione.style.fontFamily = famiglia;
      campione.style.fontSize = carattere + "px";
      larga = campione.offsetWidth / 32;
      alta = campione.offsetHeight;
    }
    const dpr = window.devicePixelRatio || 1;
    return {
      larghezza: Math.round(larga * COLONNE),
      altezza: Math.round(Math.ceil(alta * dpr) * RIGHE / dpr),
    };
  }
  function carattere_che_ci_sta(spazio_l, spazio_a) {
    function ci_sta(carattere) {
      const s = schermo_con(carattere);
      return s.larghezza <= spazio_l && s.altezza <= spazio_a;
    }
    // Quasi in proporzione: dalla stima, a quarti di punto.
    const s = schermo_con(CARATTERE_MASSIMO);
    let carattere = Math.floor(CARATTERE_MASSIMO *
      Math.min(spazio_l / s.larghezza, spazio_a / s.altezza) * 4) / 4;
    carattere = Math.max(CARATTERE_MINIMO, Math.min(CARATTERE_MASSIMO, carattere));
    while (carattere > CARATTERE_MINIMO && !ci_sta(carattere)) carattere -= 0.25;
    while (carattere < CARATTERE_MASSIMO && ci_sta(carattere + 0.25)) carattere += 0.25;
    return carattere;
  }

  // Lo spazio per il terminale: la finestra, meno i bordi e, sul
  // proiettore, il codice accanto.
  function spazio_libero() {
    const stile = getComputedStyle(riquadro);
    const bordi_l = parseFloat(stile.paddingLeft) + parseFloat(stile.paddingRight);
    const bordi_a = parseFloat(stile.paddingTop) + parseFloat(stile.paddingBottom);
    const pagina = document.documentElement;
    const contenitore = getComputedStyle(riquadro.closest("main"));
    const sopra = riquadro.getBoundingClientRect().top + window.scrollY;
    // Sul proiettore il codice sta accanto: il terminale ha il resto.
    const pannelli = document.getElementById("pannelli");
    const aula = document.getElementById("aula");
    const codice = document.getElementById("codice");
    const memoria = document.getElementById("memoria");
    const tutti_e_due = Boolean(codice && memoria && !codice.hidden && !memoria.hidden);
    // Un pannello nascosto: la memoria torna accanto, prima di misurare.
    if (aula && !tutti_e_due) aula.classList.remove("memoria-sotto");
    const accanto = pannelli && !pannelli.hidden && aula &&
      getComputedStyle(aula).flexDirection === "row";
    const sotto = accanto && aula.classList.contains("memoria-sotto");
    const a_lato = accanto ? (sotto ? codice.offsetWidth
      : pannelli.offsetWidth) + parseFloat(getComputedStyle(aula).columnGap) : 0;
    const spazio_l = pagina.clientWidth - parseFloat(contenitore.paddingLeft) -
      parseFloat(contenitore.paddingRight) - bordi_l - a_lato;
    const spazio_a = window.innerHeight - sopra - parseFloat(contenitore.paddingBottom) - bordi_a;
    return { spazio_l, spazio_a, accanto, tutti_e_due };
  }

  // Il carattere giusto prima di aprire il terminale: si disegna una volta.
  // Vuoto, il riquadro non ha la misura del terminale, e la pagina stretta,
  // che gli si adatta, sarebbe un'altra: la prende, da quella col carattere
  // di partenza e poi da quella col carattere trovato.
  for (let volta = 0; volta < 2; volta++) {
    const s = schermo_con(terminale.options.fontSize);
    riquadro.style.minWidth = s.larghezza + "px";
    riquadro.style.minHeight = s.altezza + "px";
    const { spazio_l, spazio_a } = spazio_libero();
    terminale.options.fontSize = carattere_che_ci_sta(spazio_l, spazio_a);
  }
  riquadro.style.minWidth = "";
  riquadro.style.minHeight = "";
  terminale.open(riquadro);
  terminale.focus();

  // Per i lettori di schermo ogni schermata si legge intera, una volta,
  // quando la lezione aspetta il tasto. La regione di xterm.js si svuota
  // solo con i suoi tasti, che qui la pagina conta da sé: le righe si
  // accumulerebbero fino al suo "troppo testo", e poi silenzio. Tace.
  const regione_xterm = riquadro.querySelector(".live-region");
  if (regione_xterm) {
    regione_xterm.removeAttribute("aria-live");
    regione_xterm.setAttribute("aria-hidden", "true");
  }
  const annuncio = document.getElementById("annuncio");
  const decodifica_annuncio = new TextDecoder();
  // Il testo della schermata, e quello non ancora annunciato.
  let testo_schermata = "";
  let da_annunciare = "";
  function annuncia(testo) {
    annuncio.textContent = testo.replace(/\s+/g, " ").trim();
  }

  // Il carattere segue la finestra: le 80 colonne e le 25 righe intere,
  // senza scorrere, dove si può; più stretto di così la pagina scorre dal
  // bordo sinistro del terminale, e nulla resta fuori portata.
  let ultimo_adattamento = { spazio: null, carattere: null };
  function adatta(ancora) {
    const schermo = riquadro.querySelector(".xterm-screen");
    if (!schermo) return;
    const di_prima = terminale.options.fontSize;
    const { spazio_l, spazio_a, accanto, tutti_e_due } = spazio_libero();
    const pagina = document.documentElement;
    const aula = document.getElementById("aula");
    // Lo stesso spazio di prima, e il carattere che ci stava: non si
    // riprova (ogni prova ridisegna il terminale; all'avvio adatta arriva
    // più volte, dalla finestra, dai caratteri, dai pannelli).
    const di_adesso = schermo.getBoundingClientRect();
    const spazio = spazio_l + "x" + spazio_a + "/" + di_adesso.width + "x" + di_adesso.height;
    const gia_fatto = ultimo_adattamento.spazio === spazio &&
      ultimo_adattamento.carattere === terminale.options.fontSize;
    if (!gia_fatto) {
      // Il più grande che ci sta secondo il conto; poi una misura vera, e
      // al più un quarto di punto in meno se il browser arrotonda altrimenti.
      const carattere = carattere_che_ci_sta(spazio_l, spazio_a);
      if (carattere !== terminale.options.fontSize) terminale.options.fontSize = carattere;
      const misura = schermo.getBoundingClientRect();
      if ((misura.width > spazio_l || misura.height > spazio_a) && carattere > CARATTERE_MINIMO) {
        terminale.options.fontSize = Math.max(CARATTERE_MINIMO, carattere - 0.25);
      }
    }
    // Sul proiettore 4:3, la fascia sotto il terminale: se è alta, con il
    // codice e la memoria entrambi aperti, la memoria va lì. Il terminale
    // non cambia (la colonna del codice è larga uguale).
    if (aula) {
      const fascia = spazio_a - schermo.getBoundingClientRect().height;
      aula.classList.toggle("memoria-sotto", Boolean(accanto && tutti_e_due &&
        fascia >= FASCIA_PER_LA_MEMORIA * window.innerHeight));
    }
    const misurato = schermo.getBoundingClientRect();
    ultimo_adattamento = { spazio: spazio_l + "x" + spazio_a + "/" + misurato.width + "x" +
      misurato.height, carattere: terminale.options.fontSize };
    // Il codice e la memoria si scrivono in proporzione al terminale (CSS).
    document.documentElement.style.setProperty("--carattere-terminale",
      terminale.options.fontSize + "px");
    // Il telefono in piedi: girandolo si vede la schermata intera.
    const stretto = schermo.getBoundingClientRect().width > spazio_l + 1;
    gira.hidden = !(stretto && window.innerHeight > pagina.clientWidth);
    // Mentre il terminale cambiava, la pagina poteva non starci (una barra
    // di scorrimento per un momento): una seconda misura, a pagina ferma.
    if (ancora !== false && terminale.options.fontSize !== di_prima) {
      requestAnimationFrame(function () { adatta(false); });
    }
  }
  adatta();
  window.addEventListener("resize", function () { adatta(); });
  if (document.fonts) document.fonts.ready.then(function () { adatta(); });
  // Un pannello mostrato o nascosto cambia lo spazio del terminale.
  const pannelli_osservati = document.getElementById("pannelli");
  if (pannelli_osservati && window.ResizeObserver) {
    // Anche i due pannelli: con la memoria sotto il terminale, #pannelli
    // non ha una sua scatola da osservare.
    const osservatore_pannelli = new ResizeObserver(function () { adatta(); });
    [pannelli_osservati, document.getElementById("codice"), document.getElementById("memoria")]
      .forEach(function (e) { if (e) osservatore_pannelli.observe(e); });
  }

  // Un tasto è giù adesso (tra il keydown e il keyup): alla fine, è quello
  // che ha chiuso la lezione. Il clic che il browser fa per lui (Invio alla
  // pressione e alle ripetizioni, Spazio al rilascio) arriva finché è giù o
  // nello stesso compito del rilascio; dopo, un clic è di qualcuno (un
  // lettore di schermo). Un messaggio, e non setTimeout, che in una scheda
  // in secondo piano aspetterebbe anche un secondo.
  let tasto_giu = false;
  let tasto_di_chiusura = false;
  const dopo_il_rilascio = new MessageChannel();
  dopo_il_rilascio.port1.onmessage = function () { tasto_di_chiusura = false; };
  document.addEventListener("keydown", function (evento) {
    tasto_giu = true;
    if (!evento.repeat) tasto_di_chiusura = false;
  }, true);
  document.addEventListener("keyup", function () {
    tasto_giu = false;
    if (tasto_di_chiusura) dopo_il_rilascio.port2.postMessage(null);
  }, true);

  // I tasti arrivano qui anche prima che la lezione li chieda: ognuno vale
  // per una pausa.
  const tasti = [];
  // Il programma della lezione (crea) e se aspetta il tasto di una pausa.
  let programma = null;
  let in_pausa = false;
  let finita = false;
  // Quando è comparsa la fine (performance.now).
  let fine_da = 0;
  // La riga che lo studente sta scrivendo, mentre il programma legge
  // (std::cin); null quando non legge.
  let riga_letta = null;

  // Come al terminale (src/regole_tasti.h, attesa_coda_ms).
  const RAFFICA_MS = 70;
  let ultimo_tasto = -Infinity;
  function aggiungi_tasto(dati) {
    // Guardando una schermata già vista, il primo tasto riporta alla
    // lezione, che aspetta ancora: il prossimo la fa andare avanti.
    if (rivista !== null || passo_visto !== null) {
      rivedi(null);
      return;
    }
    if (finita) return;
    tasti.push(dati);
    consegna_tasto();
  }

  // I tasti che porterebbero lo studente via dalla lezione (ricaricare,
  // tornare indietro, scorrere la pagina) la pagina li trattiene, e valgono
  // un tasto. Tab e Maiusc+Tab no: passano da un controllo all'altro della
  // pagina, come ovunque, e nessuno resta chiuso nel terminale.
  const trattenuti = new Set([
    "F5", "Backspace", "PageUp", "PageDown", "Home", "End",
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
  ]);

  // I tasti che fanno scorrere un riquadro.
  const SCORRONO = new Set([
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown", "Home", "End",
  ]);

  // Ricaricare la pagina: la lezione ricomincerebbe. Alt+← e Alt+→ sono
  // del browser, come in ogni pagina: lasciano la pagina, e la lezione.
  function porta_via(evento) {
    const ricarica = (evento.ctrlKey || evento.metaKey) && !evento.altKey &&
      (evento.key === "r" || evento.key === "R");
    return ricarica || trattenuti.has(evento.key);
  }

  // Shift, Ctrl, Alt, i blocchi da soli non sono un tasto.
  const modificatori = new Set([
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Fn", "FnLock", "Hyper",
    "Super", "CapsLock", "NumLock", "ScrollLock",
  ]);

  // Che cosa fa la pagina di un tasto premuto:
  //   "tasto"      vale un tasto della lezione;
  //   "browser"    è del browser (zoom, stampa, cerca, schermo intero...)
  //                o un modificatore da solo: né trattenuto né contato;
  //   "ripetuto"   un tasto tenuto giù che si ripete: non conta.
  function che_tasto(evento) {
    // WebKit dà a Maiusc+Tab il tasto "Unidentified": si guarda anche il
    // tasto fisico.
    if (modificatori.has(evento.key) || evento.key === "Tab" || evento.code === "Tab") {
      return "browser";
    }
    if (evento.repeat) return "ripetuto";
    if (porta_via(evento)) return "tasto";
    // AltGr (Ctrl+Alt su Windows) scrive un carattere: è un tasto.
    const altgr = evento.ctrlKey && evento.altKey && evento.key.length === 1;
    if ((evento.ctrlKey || evento.metaKey || evento.altKey) && !altgr) return "browser";
    // I tasti funzione sono del browser (aiuto, cerca, schermo intero,
    // strumenti), salvo F5 che ricaricherebbe la pagina.
    if (/^F\d+$/.test(evento.key) && evento.key !== "F5") return "browser";
    return "tasto";
  }

  // Trattenuto: il browser non lo usa (non ricarica, non scorre).
  function trattieni(evento, cosa) {
    if (cosa !== "browser" && porta_via(evento)) evento.preventDefault();
  }

  // Un tasto è una pressione (keydown): la pagina le conta da sé, ovunque
  // sia la tastiera, e xterm.js non ne fa nulla. Una lettera, una freccia,
  // F5, "è", il tasto di una tastiera sullo schermo: ognuno vale uno.
  terminale.attachCustomKeyEventHandler(function () {
    return false;
  });
  document.addEventListener("keydown", function (evento) {
    // Su un pulsante Invio e Spazio sono suoi; gli altri tasti vanno alla lezione.
    if (evento.target instanceof HTMLButtonElement &&
        (evento.key === "Enter" || evento.key === " ")) return;
    if (evento.target === cursore_passi && tasto_del_cursore(evento)) return;
    if (finita) {
      // Finita, un tasto della lezione mentre si guarda il passato torna
      // ad adesso.
      if ((rivista !== null || passo_visto !== null) && che_tasto(evento) === "tasto") rivedi(null);
      return;
    }
    // Un riquadro che scorre (il codice, la memoria), col fuoco, scorre con
    // le frecce, Pag su e giù, Inizio e Fine, come ogni riquadro: non sono
    // tasti della lezione. Una lettera sì.
    if (SCORRONO.has(evento.key) && !evento.ctrlKey && !evento.altKey && !evento.metaKey &&
        evento.target instanceof Element && evento.target.closest("[data-scorre]")) return;
    // Ctrl+D, mentre la lezione legge, è la fine dell'input: non del browser.
    if (riga_letta !== null && evento.ctrlKey && (evento.key === "d" || evento.key === "D")) {
      lettore_righe(evento);
      return;
    }
    const cosa = che_tasto(evento);
    if (cosa === "browser") return;
    // Il programma legge una riga: i tasti la scrivono, non contano.
    if (riga_letta !== null) {
      lettore_righe(evento);
      if (evento.target !== terminale.textarea) terminale.focus();
      return;
    }
    trattieni(evento, cosa);
    // Il tasto è già della lezione: il browser non lo scrive anche nel campo
    // del terminale (un lavoro che ritarderebbe la schermata). Una tastiera
    // sullo schermo o un metodo di scrittura sì: il tasto lì si sa solo dopo.
    if (cosa === "tasto" && !evento.isComposing && evento.key !== "Unidentified" &&
        evento.key !== "Process") evento.preventDefault();
    // Tasti che si seguono a 70 ms o meno sono una raffica (un lettore di
    // codici a barre, un tasto macro): una pressione sola, come al terminale.
    // Il primo va subito alla lezione; gli altri della raffica no.
    if (cosa === "tasto") {
      if (evento.timeStamp - ultimo_tasto > RAFFICA_MS) aggiungi_tasto(evento.key);
      ultimo_tasto = evento.timeStamp;
    }
    // Dopo un clic altrove nella pagina: il tasto vale, e la tastiera
    // torna al terminale.
    if (evento.target !== terminale.textarea) {
      evento.preventDefault();
      terminale.focus();
    }
  }, true);
  // Quel che il browser scrive nel campo nascosto del terminale non serve.
  terminale.textarea.addEventListener("input", function () {
    terminale.textarea.value = "";
  }, true);

  // Un tocco o un clic sul terminale è un tasto: un dito solo, breve e
  // fermo. Uno scorrimento, un pizzico, una pressione lunga, più dita no.
  const TOCCO_MASSIMO_MS = 500;
  const TOCCO_MOSSO_PX = 10;
  const dita = new Map();
  let gesto_annullato = false;
  riquadro.addEventListener("pointerdown", function (evento) {
    if (evento.pointerType === "mouse" && evento.button !== 0) return;
    dita.set(evento.pointerId, { x: evento.clientX, y: evento.clientY, t: evento.timeStamp });
    if (dita.size > 1) gesto_annullato = true;
  });
  riquadro.addEventListener("pointermove", function (evento) {
    const dito = dita.get(evento.pointerId);
    if (dito && Math.hypot(evento.clientX - dito.x, evento.clientY - dito.y) > TOCCO_MOSSO_PX) {
      gesto_annullato = true;
    }
  });
  function dito_su(evento, annullato) {
    const dito = dita.get(evento.pointerId);
    if (!dito) return;
    dita.delete(evento.pointerId);
    const breve = evento.timeStamp - dito.t <= TOCCO_MASSIMO_MS;
    const fermo = Math.hypot(evento.clientX - dito.x, evento.clientY - dito.y) <= TOCCO_MOSSO_PX;
    if (!annullato && !gesto_annullato && breve && fermo) {
      terminale.focus();
      // Mentre il programma legge una riga, il tocco apre solo la tastiera.
      if (riga_letta === null) aggiungi_tasto("\r");
    }
    if (dita.size === 0) gesto_annullato = false;
  }
  riquadro.addEventListener("pointerup", function (evento) { dito_su(evento, false); });
  // Il browser ha preso il gesto per sé (scorrere, ingrandire).
  riquadro.addEventListener("pointercancel", function (evento) { dito_su(evento, true); });
  // La rotella sopra il terminale scorre la pagina (in piedi, fino ai
  // pannelli sotto): xterm.js, senza righe da scorrere, la prenderebbe per
  // sé. Se la schermata è più alta del terminale, invece, scorre lei.
  riquadro.addEventListener("wheel", function (evento) {
    if (terminale.buffer.active.baseY === 0) evento.stopPropagation();
  }, { capture: true, passive: true });

  // Una pressione lunga non apre il menu sopra la lezione.
  riquadro.addEventListener("contextmenu", function (evento) {
    if (evento.pointerType !== "mouse") evento.preventDefault();
  });

  // Quel che la vista vuole dire ai lettori di schermo (un passo).
  lezione.annuncia = annuncia;

  // I pulsanti dei pannelli rendono subito la tastiera alla lezione.
  lezione.tastiera = function () {
    if (!finita) terminale.focus();
  };

  // Un clic altrove nella pagina non toglie i tasti alla lezione.
  document.addEventListener("pointerup", function (evento) {
    if (finita || evento.target.closest("button, a, input, select, textarea, summary")) return;
    terminale.focus();
  });

  // Il programma e il suo Worker, fatti con i byte della pagina: la
  // pagina resta un file solo, e da una chiavetta (file://) funziona.
  let indirizzo_lavoratore = null;
  // Il WebAssembly della lezione, compilato dal suo Worker: la lezione
  // rifatta per i passi parte da lì.
  let modulo_compilato = null;
  function codice_lavoratore() {
    if (indirizzo_lavoratore === null) {
      const parti = ["lavoratore", "programma"].map(function (id) {
        return document.getElementById(id).textContent;
      });
      indirizzo_lavoratore = URL.createObjectURL(
        new Blob([parti[0], "\n", parti[1]], { type: "text/javascript" }));
    }
    return indirizzo_lavoratore;
  }

  // Ogni lezione è un programma nuovo, con la sua memoria, nel suo Worker.
  // Chi lo crea dice che cosa fare del testo, della pulizia, delle pause,
  // delle letture e della fine; il programma si guida con quel che torna.
  function crea(chi, rifai) {
    let lavoratore;
    try {
      lavoratore = new Worker(codice_lavoratore());
    } catch {
      // Una Content-Security-Policy della scuola che vieta i Worker.
      chi.interrotta();
      return { tasto: function () {}, riga: function () {}, ferma: function () {},
               vai: function () {} };
    }
    // Dove era il programma l'ultima volta che l'ha detto, mentre calcolava
    // o prima di leggere: Ferma mostra quello.
    let punto = null;
    function ricevi(m) {
      if (m.tipo === "testo") chi.testo(m.byte);
      else if (m.tipo === "pulito") chi.pulisci();
      else if (m.tipo === "punto") punto = m;
      else if (m.tipo === "pausa") {
        punto = null;
        chi.pausa(m.fotografia, m.passi);
      } else if (m.tipo === "leggi") chi.leggi(m.passi);
      else if (m.tipo === "non_parte") {
        lavoratore.terminate();
        chi.interrotta();
      } else if (m.tipo === "fine" || m.tipo === "fermata") {
        lavoratore.terminate();
        chi.finita(m);
      }
    }
    lavoratore.onmessage = function (evento) {
      const d = evento.data;
      if (d.tipo === "lotto") {
        if (chi.orologio && d.orologio.length) chi.orologio(d.orologio);
        for (const m of d.messaggi) ricevi(m);
      }
      else if (d.tipo === "pronto") chi.pronto();
      else if (d.tipo === "modulo") modulo_compilato = d.modulo;
      else if (d.tipo === "rifatto") chi.rifatto(d);
    };
    // Il Worker non parte (una Content-Security-Policy della scuola).
    lavoratore.onerror = function (evento) {
      evento.preventDefault();
      lavoratore.terminate();
      chi.interrotta();
    };
    const avvio = rifai
      ? { tipo: "avvia", rifai: { orologio: registro.orologio, modulo: modulo_compilato } }
      : { tipo: "avvia" };
    try {
      lavoratore.postMessage(avvio);
    } catch {
      // Un motore che non passa il modulo compilato a un Worker.
      avvio.rifai.modulo = null;
      lavoratore.postMessage(avvio);
    }
    return {
      vai: function (primo, ultimo, registrato) {
        lavoratore.postMessage({ tipo: "vai", primo: primo, ultimo: ultimo,
                                 righe: registrato.righe, orologio: registrato.orologio });
      },
      tasto: function () { lavoratore.postMessage({ tipo: "tasto" }); },
      riga: function (testo) { lavoratore.postMessage({ tipo: "riga", testo: testo }); },
      ferma: function () {
        lavoratore.terminate();
        return punto;
      },
    };
  }

  // Una riga del codice mostrato: della lezione, o di una sua intestazione
  // (le sue righe stanno sotto la lezione, web/aula.js).
  function dove_sta(riga) {
    const dati = document.getElementById("lezione-locali");
    const intestazioni = dati ? (JSON.parse(dati.textContent).intestazioni || []) : [];
    for (let i = intestazioni.length - 1; i >= 0; i--) {
      if (riga > intestazioni[i].prima) {
        return " alla riga " + (riga - intestazioni[i].prima) + " di " + intestazioni[i].nome;
      }
    }
    return " alla riga " + riga;
  }

  // Un testo lungo va a capo fra due parole, non a metà di una.
  function a_capo(testo) {
    const righe = [];
    let riga = "";
    testo.split(" ").forEach(function (parola) {
      if (riga && riga.length + 1 + parola.length > COLONNE) {
        righe.push(riga);
        riga = parola;
      } else riga = riga ? riga + " " + parola : parola;
    });
    righe.push(riga);
    return righe.join("\r\n");
  }

  // Perché il programma si è fermato, come lo direbbe un terminale.
  function riga_di_fermata(m) {
    if (m.tipo === "fermata") {
      return "Il programma si è fermato" + (m.riga ? dove_sta(m.riga) : "") + ":\r\n" +
        a_capo(m.motivo + ".");
    }
    if (m.tipo === "fermato") {
      return "Il programma è stato fermato con il pulsante Ferma" +
        (m.riga ? dove_sta(m.riga) : "") + ".";
    }
    return "";
  }

  // Un calcolo lungo: dopo un secondo senza pause la pagina dice che la
  // lezione lavora ancora, e Ferma la ferma.
  const LAVORA_DOPO_MS = 1000;
  let orologio_lavora = null;
  function lavora(si) {
    clearTimeout(orologio_lavora);
    lavora_ancora.hidden = true;
    if (si) {
      orologio_lavora = setTimeout(function () { lavora_ancora.hidden = false; }, LAVORA_DOPO_MS);
    }
  }

  // Le schermate già viste, con il loro testo: si rivedono coi pulsanti
  // Schermata prima e Schermata dopo, senza toccare la lezione, che resta
  // dov'è (e quel che scrive intanto va sul terminale, sotto).
  const viste = [];
  let rivista = null;
  let scritto_dopo_la_pausa = false;
  // I comandi del terminale (colori, cursore) non sono testo.
  const SEQUENZE = new RegExp(String.fromCharCode(27) + "\\[[0-9;?]*[A-Za-z]", "g");
  const indietro = document.getElementById("indietro");
  const avanti = document.getElementById("avanti");
  const passata = document.getElementById("passata");
  // Quale delle viste è sul terminale adesso: l'ultima, se la lezione aspetta
  // lì, o se è finita senza scrivere altro dopo l'ultima pausa; se no
  // nessuna (adesso è dopo di loro).
  function di_adesso() {
    if (in_pausa || (finita && !scritto_dopo_la_pausa)) return viste.length - 1;
    return viste.length;
  }
  function rivedi(numero) {
    if (numero !== null && numero < 0) return;
    lascia_i_passi();
    // La schermata di adesso non è "già vista": è quella del terminale.
    if (numero !== null && numero >= di_adesso()) numero = null;
    rivista = numero;
    passata.hidden = numero === null;
    aggiorna_pulsanti();
    if (numero !== null) {
      document.getElementById("passata-titolo").textContent = "Schermata " + (numero + 1) +
        ", già vista. Un tasto della lezione torna alla schermata di adesso.";
      document.getElementById("passata-testo").textContent = viste[numero]
        .replace(SEQUENZE, "").replace(/\r/g, "").replace(/\s+$/, "");
      annuncia("Schermata " + (numero + 1) + ", già vista: " + viste[numero]);
    } else if (viste.length) {
      annuncia("Di nuovo la schermata di adesso: " + (in_pausa ? viste[viste.length - 1]
        : testo_schermata));
    }
    avvisa("rivista", numero);
    aggiorna_passi();
  }
  function aggiorna_pulsanti() {
    const aveva = document.activeElement;
    indietro.disabled = (rivista === null ? di_adesso() : rivista) <= 0;
    avanti.disabled = rivista === null;
    // Un pulsante che si spegne sotto la tastiera la dà all'altro, se è
    // acceso, se no al terminale: mai alla pagina.
    if ((aveva === indietro && indietro.disabled) || (aveva === avanti && avanti.disabled)) {
      const altro = aveva === indietro ? avanti : indietro;
      if (!altro.disabled) altro.focus({ preventScroll: true });
      else terminale.focus();
    }
  }
  // Un tocco sulla schermata già vista vale un tasto: si torna ad adesso.
  passata.addEventListener("pointerup", function () { rivedi(null); });
  indietro.addEventListener("click", function (evento) {
    rivedi((rivista === null ? di_adesso() : rivista) - 1);
    if (evento.detail > 0) lezione.tastiera();
  });
  avanti.addEventListener("click", function (evento) {
    rivedi(rivista === null ? null : rivista + 1);
    if (evento.detail > 0) lezione.tastiera();
  });


  // I passi: ogni istruzione che la lezione ha eseguito, una alla volta,
  // avanti e indietro, con com'era la memoria subito dopo. Non si tiene una
  // fotografia per passo: la lezione si rifà in un altro Worker (già
  // compilata e pronta), con le righe che ha letto e senza aspettare i
  // tasti, fino a qualche passo oltre quello chiesto; rifatta, deve aver
  // scritto quel che la vera ha scritto fin lì, se no i passi non si
  // mostrano piuttosto che mostrare un'altra lezione.
  const FINESTRA_PASSI = 8;
  const PRONTA_DOPO_MS = 1500;
  let orologio_pronta = null;
  const comandi_passi = document.getElementById("comandi-passi");
  const passo_prima = document.getElementById("passo-prima");
  const passo_dopo = document.getElementById("passo-dopo");
  const cursore_passi = document.getElementById("passo");
  const conto_passi = document.getElementById("passi-conto");
  function nuovo_registro() {
    return { testo: new Uint8Array(4096), lunghezza: 0, puliti: [], pause: [], righe: [], eco: [],
             orologio: [] };
  }
  let registro = nuovo_registro();
  function registra_testo(byte) {
    if (registro.lunghezza + byte.length > registro.testo.length) {
      const piu = new Uint8Array(Math.max(2 * registro.testo.length, registro.lunghezza + byte.length));
      piu.set(registro.testo.subarray(0, registro.lunghezza));
      registro.testo = piu;
    }
    registro.testo.set(byte, registro.lunghezza);
    registro.lunghezza += byte.length;
  }
  // Quanti passi ha fatto la lezione vera; se adesso aspetta (una pausa,
  // una lettura, la fine): solo allora i passi si guardano.
  let passi_adesso = 0;
  let passi_fermi = false;
  let passo_visto = null;
  let passi_impossibili = false;
  let rifatti = new Map();
  let pronta = null;
  let in_corso = null;
  let voluto = null;

  function prepara_rifatta() {
    const rifatta = { pronta: false, da_mandare: null, programma: null };
    rifatta.programma = crea({
      interrotta: function () {},
      testo: function () {}, pulisci: function () {}, pausa: function () {},
      leggi: function () {}, finita: function () {},
      pronto: function () {
        rifatta.pronta = true;
        if (rifatta.da_mandare) rifatta.programma.vai(...rifatta.da_mandare);
      },
      rifatto: function (d) { if (rifatta === in_corso) rifatto(d); },
    }, true);
    return rifatta;
  }
  function rifai_fino_a(passo) {
    in_corso = pronta || prepara_rifatta();
    pronta = null;
    const primo = Math.max(0, passo - FINESTRA_PASSI);
    const ultimo = Math.min(passi_adesso, passo + FINESTRA_PASSI);
    const da_mandare = [primo, ultimo, { righe: registro.righe, orologio: registro.orologio }];
    if (in_corso.pronta) in_corso.programma.vai(...da_mandare);
    else in_corso.da_mandare = da_mandare;
  }
  function uguali(a, b) {
    if (a.length > b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  function rifatto(d) {
    in_corso.programma.ferma();
    in_corso = null;
    const cercato = voluto;
    if (!uguali(d.testo, registro.testo.subarray(0, registro.lunghezza)) ||
        (cercato !== null && !d.passi.some(function (p) { return p.passo === cercato; }))) {
      passi_impossibili = true;
      rifatti = new Map();
      rivedi(null);
      conto_passi.textContent = "I passi di questa lezione non si possono mostrare: " +
        "rifatta, non fa quel che ha fatto.";
      return;
    }
    rifatti = new Map(d.passi.map(function (p) { return [p.passo, p]; }));
    // La prossima, pronta prima che serva.
    pronta = prepara_rifatta();
    if (voluto !== null) vai_al_passo(voluto);
  }

  // La schermata a cui appartiene un passo: quella della prima pausa che
  // l'ha fatto.
  function schermata_del_passo(passo) {
    let k = 0;
    while (k < registro.pause.length && registro.pause[k] < passo) k++;
    return k + 1;
  }
  // Il terminale dopo il passo: dall'ultima pulizia fin lì, con le righe
  // scritte dallo studente.
  function terminale_al_passo(p) {
    const da = p.puliti > 0 ? registro.puliti[p.puliti - 1] : 0;
    let testo = "";
    let a = da;
    registro.eco.forEach(function (e) {
      if (e.a < da || e.a > p.fino) return;
      testo += decodifica_passi.decode(registro.testo.subarray(a, e.a)) + e.testo;
      a = e.a;
    });
    testo += decodifica_passi.decode(registro.testo.subarray(a, p.fino));
    return testo;
  }
  const decodifica_passi = new TextDecoder();

  function vai_al_passo(passo) {
    if (!passi_fermi || passi_impossibili) return;
    passo = Math.max(1, Math.min(passi_adesso, passo));
    if (passo >= passi_adesso) {
      voluto = null;
      rivedi(null);
      return;
    }
    voluto = passo;
    const p = rifatti.get(passo);
    if (!p || !rifatti.has(passo - 1)) {
      if (!in_corso) rifai_fino_a(passo);
      return;
    }
    voluto = null;
    if (rivista !== null) {
      rivista = null;
      avvisa("rivista", null);
    }
    passo_visto = passo;
    const schermata = schermata_del_passo(passo);
    passata.hidden = false;
    document.getElementById("passata-titolo").textContent = "Passo " + passo + " di " +
      passi_adesso + ", nella schermata " + schermata +
      ". Un tasto della lezione torna alla schermata di adesso.";
    document.getElementById("passata-testo").textContent = terminale_al_passo(p)
      .replace(SEQUENZE, "").replace(/\r/g, "").replace(/\s+$/, "");
    aggiorna_pulsanti();
    aggiorna_passi();
    avvisa("passo", { passo: passo, di: passi_adesso, riga: p.riga, fotografia: p.fotografia,
                      prima: rifatti.get(passo - 1).fotografia, schermata: schermata,
                      scritto: registro.testo.subarray(0, p.fino) });
  }
  function lascia_i_passi() {
    voluto = null;
    if (passo_visto === null) return;
    passo_visto = null;
    passata.hidden = true;
  }
  function fermi_i_passi(passi) {
    passi_adesso = passi || 0;
    passi_fermi = true;
    clearTimeout(orologio_corrono);
    if (passi_adesso > 0) {
      comandi_passi.hidden = false;
      // La lezione rifatta pronta prima del primo passo chiesto: quando lo
      // studente legge la schermata, non mentre preme il tasto dopo.
      clearTimeout(orologio_pronta);
      orologio_pronta = setTimeout(function () {
        if (passi_fermi && !pronta && !in_corso && !passi_impossibili) pronta = prepara_rifatta();
      }, PRONTA_DOPO_MS);
    }
    aggiorna_passi();
  }
  // La lezione va avanti: i comandi si spengono solo se ci mette (un
  // calcolo lungo, una lettura), non per il millesimo di secondo fino alla
  // schermata dopo, che li riaccende: la pagina non si ricalcola per
  // niente.
  let orologio_corrono = null;
  function corrono_i_passi() {
    passi_fermi = false;
    clearTimeout(orologio_corrono);
    orologio_corrono = setTimeout(aggiorna_passi, 200);
  }
  function ricomincia_i_passi() {
    lascia_i_passi();
    [pronta, in_corso].forEach(function (r) { if (r) r.programma.ferma(); });
    pronta = in_corso = null;
    rifatti = new Map();
    registro = nuovo_registro();
    passi_adesso = 0;
    passi_fermi = false;
    passi_impossibili = false;
    comandi_passi.hidden = true;
    aggiorna_passi();
  }
  // Solo quel che cambia: ogni scrittura fa ricalcolare la pagina.
  function scrivi_se_cambia(elemento, proprieta, valore) {
    if (elemento[proprieta] !== valore) elemento[proprieta] = valore;
  }
  // Il passo che si guarda: adesso è l'ultimo.
  function passo_guardato() {
    return passo_visto === null ? passi_adesso : passo_visto;
  }
  function aggiorna_passi() {
    const aveva = document.activeElement;
    const attivi = passi_fermi && !passi_impossibili && passi_adesso > 0;
    const adesso = passo_guardato();
    scrivi_se_cambia(passo_prima, "disabled", !attivi || adesso <= 1);
    scrivi_se_cambia(passo_dopo, "disabled", !attivi || passo_visto === null);
    scrivi_se_cambia(cursore_passi, "disabled", !attivi || passi_adesso < 2);
    scrivi_se_cambia(cursore_passi, "max", String(Math.max(1, passi_adesso)));
    scrivi_se_cambia(cursore_passi, "value", String(adesso));
    if (!passi_impossibili) {
      scrivi_se_cambia(conto_passi, "textContent",
            passi_adesso ? "Passo " + adesso + " di " + passi_adesso : "");
    }
    if (cursore_passi.getAttribute("aria-valuetext") !== conto_passi.textContent) {
      cursore_passi.setAttribute("aria-valuetext", conto_passi.textContent);
    }
    // Un pulsante che si spegne sotto la tastiera la dà all'altro.
    if ((aveva === passo_prima && passo_prima.disabled) ||
        (aveva === passo_dopo && passo_dopo.disabled)) {
      const altro = aveva === passo_prima ? passo_dopo : passo_prima;
      if (!altro.disabled) altro.focus({ preventScroll: true });
      else if (!cursore_passi.disabled) cursore_passi.focus({ preventScroll: true });
      else terminale.focus();
    }
  }
  passo_prima.addEventListener("click", function () {
    vai_al_passo(passo_guardato() - 1);
  });
  passo_dopo.addEventListener("click", function () {
    if (passo_visto !== null) vai_al_passo(passo_visto + 1);
  });
  cursore_passi.addEventListener("input", function () {
    vai_al_passo(Number(cursore_passi.value));
  });
  // Sul cursore le frecce vanno di un passo, Inizio e Fine ai capi (lo fa il
  // browser), Pag su e Pag giù di dieci.
  function tasto_del_cursore(evento) {
    if (evento.key === "PageUp" || evento.key === "PageDown") {
      evento.preventDefault();
      vai_al_passo(passo_guardato() + (evento.key === "PageUp" ? 10 : -10));
      return true;
    }
    return SCORRONO.has(evento.key) || evento.key === "Tab";
  }

  // La lezione sul terminale.
  function consegna_tasto() {
    if (!in_pausa || tasti.length === 0) return;
    tasti.shift();
    in_pausa = false;
    // Prima di tutto al programma: il resto la pagina lo fa intanto.
    programma.tasto();
    corrono_i_passi();
    aggiorna_pulsanti();
    lavora(true);
  }
  const sul_terminale = {
    interrotta: non_parte,
    orologio: function (letto) {
      for (const l of letto) registro.orologio.push(l);
    },
    testo: function (byte) {
      registra_testo(byte);
      terminale.write(byte);
      const testo = decodifica_annuncio.decode(byte, { stream: true });
      // Un a capo dopo la pausa lascia la schermata quella che era.
      if (testo.replace(SEQUENZE, "").trim()) scritto_dopo_la_pausa = true;
      testo_schermata += testo;
      da_annunciare += testo;
      avvisa("testo", byte);
    },
    pulisci: function () {
      registro.puliti.push(registro.lunghezza);
      terminale.write("\x1b[H\x1b[2J\x1b[3J");
      scritto_dopo_la_pausa = true;
      testo_schermata = "";
      da_annunciare = "";
      avvisa("pulito");
    },
    pausa: function (dati, passi) {
      lavora(false);
      registro.pause.push(passi || 0);
      fermi_i_passi(passi);
      const schermata = testo_schermata;
      viste.push(schermata);
      scritto_dopo_la_pausa = false;
      da_annunciare = "";
      // Quando il messaggio è davvero sul terminale.
      terminale.write("", function () {
        annuncia(schermata);
        avvisa("pausa", dati);
      });
      in_pausa = true;
      aggiorna_pulsanti();
      consegna_tasto();
    },
    leggi: function (passi) {
      lavora(false);
      fermi_i_passi(passi);
      annuncia(testo_schermata);
      da_annunciare = "";
      riga_letta = "";
      legge.hidden = false;
    },
    // main è tornato, o il programma si è fermato. L'ultima schermata resta;
    // fuori dal terminale si dice che la lezione è finita, e Ricomincia
    // prende la tastiera.
    finita: function (m) {
      lavora(false);
      fermi_i_passi(m.passi);
      legge.hidden = true;
      const perche = riga_di_fermata(m);
      if (perche) terminale.write("\r\n" + perche + "\r\n");
      // Quel che non si è ancora sentito, perché si è fermato, e la fine.
      annuncia(da_annunciare + " " + perche + " " + fine_lezione.firstChild.textContent);
      da_annunciare = "";
      finita = true;
      aggiorna_pulsanti();
      fine_da = performance.now();
      riga_letta = null;
      in_pausa = false;
      tasto_di_chiusura = tasto_giu;
      fine_lezione.classList.add("visibile");
      ricomincia.focus({ preventScroll: true });
      ricomincia.scrollIntoView({ block: "nearest" });
      avvisa("fine", m.tipo === "fine" ? {}
        : { motivo: perche, riga: m.riga || 0, fotografia: m.fotografia || null });
    },
  };

  // Comincia (o ricomincia) la lezione: un programma nuovo, un terminale
  // pulito; i pannelli restano come l'insegnante li ha lasciati.
  function avvia() {
    if (programma) programma.ferma();
    ricomincia_i_passi();
    viste.length = 0;
    if (rivista !== null) rivedi(null);
    finita = false;
    tasti.length = 0;
    in_pausa = false;
    riga_letta = null;
    legge.hidden = true;
    fine_lezione.classList.remove("visibile");
    testo_schermata = "";
    da_annunciare = "";
    annuncio.textContent = "";
    terminale.reset();
    terminale.focus();
    avvisa("inizio");
    lavora(true);
    programma = crea(sul_terminale);
    partito = true;
  }

  // Ferma: la lezione chiusa in un calcolo senza fine (o in una lettura
  // che non finisce) si ferma qui.
  function ferma_la_lezione() {
    if (finita || !programma) return;
    const punto = programma.ferma();
    dispensa_da_fermare();
    sul_terminale.finita({ tipo: "fermato", riga: punto ? punto.riga : 0,
                           fotografia: punto ? punto.fotografia : null,
                           passi: punto ? punto.passi : passi_adesso });
  }
  ferma.addEventListener("click", ferma_la_lezione);
  ferma_lettura.addEventListener("click", ferma_la_lezione);

  // La riga scritta va al programma; senza a capo (Ctrl+D, Fine
  // dell'input) una riga vuota è la fine dell'input, come in un terminale:
  // while (cin >> x) finisce.
  function manda_la_riga(a_capo) {
    const testo = riga_letta + (a_capo ? "\n" : "");
    riga_letta = null;
    legge.hidden = true;
    if (a_capo) terminale.write("\r\n");
    registro.righe.push(testo);
    registro.eco.push({ a: registro.lunghezza, testo: testo.replace(/\n$/, "\r\n") });
    corrono_i_passi();
    lavora(true);
    programma.riga(testo);
  }
  fine_input.addEventListener("click", function () {
    if (riga_letta === null || !programma) return;
    manda_la_riga(false);
    terminale.focus();
  });

  // Una riga letta dal programma (std::cin), come in un terminale: quel che
  // si scrive si vede, Backspace cancella, Invio la manda.
  function scrivi_nella_riga(testo) {
    testo = testo.replace(/[\r\n].*$/s, "");
    if (!testo) return;
    riga_letta += testo;
    terminale.write(testo);
  }
  function lettore_righe(evento) {
    if (evento.isComposing || evento.key === "Unidentified" || evento.key === "Process") return;
    evento.preventDefault();
    if (evento.key === "Enter") {
      if (evento.repeat) return;
      manda_la_riga(true);
    } else if (evento.ctrlKey && (evento.key === "d" || evento.key === "D")) {
      if (evento.repeat) return;
      manda_la_riga(false);
    } else if (evento.key === "Backspace") {
      const lettere = Array.from(riga_letta);
      if (lettere.length === 0) return;
      lettere.pop();
      riga_letta = lettere.join("");
      terminale.write("\b \b");
    } else if (Array.from(evento.key).length === 1 && !evento.ctrlKey && !evento.metaKey) {
      scrivi_nella_riga(evento.key);
    }
  }
  // Una tastiera sullo schermo scrive nel campo nascosto; un incollato
  // porta il testo fino al primo a capo.
  terminale.textarea.addEventListener("input", function (evento) {
    if (riga_letta !== null && evento.data) scrivi_nella_riga(evento.data);
  });
  terminale.textarea.addEventListener("paste", function (evento) {
    if (riga_letta === null) return;
    evento.preventDefault();
    scrivi_nella_riga((evento.clipboardData && evento.clipboardData.getData("text")) || "");
  });

  // La lezione intera, per la stampa: un altro programma, in un altro
  // Worker che nessuno vede, guidato fino in fondo con un tasto a ogni
  // pausa. Quel che scrive a ogni pausa, con la sua fotografia, è uguale a
  // quel che il terminale mostra. Una lezione che legge dalla tastiera si
  // ferma alla prima lettura: la dispensa non inventa quel che scriverà lo
  // studente.
  const SCHERMATE_MASSIME = 200;
  let dispensa_da_fermare = function () {};
  function prepara_dispensa() {
    const schermate = [];
    let byte = [];
    let foto = null;
    let pronta = false;
    function testo() {
      return new TextDecoder().decode(new Uint8Array(byte));
    }
    function chiudi(ultima_riga) {
      if (pronta) return;
      pronta = true;
      guida.ferma();
      // Quel che la lezione scrive dopo l'ultima pausa, e perché si è fermata.
      const resto = testo() + (ultima_riga ? "\n" + ultima_riga : "");
      if (resto.trim()) schermate.push({ testo: resto, fotografia: foto });
      avvisa("dispensa", schermate);
    }
    const guida = crea({
      interrotta: function () {},
      testo: function (b) {
        for (let i = 0; i < b.length; i++) byte.push(b[i]);
      },
      pulisci: function () { byte = []; },
      pausa: function (dati) {
        foto = dati;
        schermate.push({ testo: testo(), fotografia: foto });
        // Dopo il tasto la lezione va a capo (src/console_comune.cpp).
        byte = [];
        // Una lezione che non finisce mai (un ciclo senza fine con una
        // pausa) non blocca la pagina: la dispensa si ferma lì.
        if (schermate.length >= SCHERMATE_MASSIME) chiudi("");
        else guida.tasto();
      },
      leggi: function () {
        chiudi("Qui la lezione legge quel che scrive lo studente: la dispensa si ferma.");
      },
      finita: function (m) {
        if (m.fotografia) foto = m.fotografia;
        chiudi(riga_di_fermata(m).replace(/\r\n/g, "\n"));
      },
    });
    // Ferma ferma anche lei: fa lo stesso calcolo senza fine.
    dispensa_da_fermare = function () {
      chiudi("Qui la lezione è stata fermata con il pulsante Ferma.");
    };
  }

  // Il programma della pagina è caricato dopo questo script.
  document.addEventListener("DOMContentLoaded", function () {
    if (!document.getElementById("programma")) {
      non_parte();
      return;
    }
    avvia();
    // Dopo la prima schermata, non prima: la lezione parte subito.
    let dispensa_pronta = false;
    lezione.ascolta("pausa", function () {
      if (dispensa_pronta) return;
      dispensa_pronta = true;
      setTimeout(prepara_dispensa, 0);
    });
  });

  // Il tasto che chiude la lezione può arrivare ancora (keypress, le sue
  // ripetizioni, keyup) quando Ricomincia ha già la tastiera: Invio o Spazio
  // lo premerebbero, e la fine non si vedrebbe. Il pulsante non lo prende;
  // una pressione nuova, un clic, un tocco o un lettore di schermo sì.
  // Così un dito o un mouse giù da prima che la fine comparisse (il tocco
  // che ha chiuso la lezione, su un tablet lento): il suo clic cade su
  // Ricomincia, comparso sotto, ma non vale. Un tocco nuovo sì.
  let giu_da = -Infinity;
  document.addEventListener("pointerdown", function (evento) {
    giu_da = evento.timeStamp;
  }, true);
  ricomincia.addEventListener("click", function (evento) {
    if (tasto_di_chiusura || !finita) return;
    if (evento.detail > 0 && giu_da < fine_da) return;
    avvia();
  });
  return lezione;
})();
