// Il programma della lezione gira qui, in un Worker fatto con i byte della
// pagina stessa (web/lezione.js): un calcolo lungo, o un ciclo senza fine,
// non toglie mai la pagina allo studente, e Ricomincia lo ferma.
//
// Alla pagina manda lotti ({tipo: "lotto", messaggi}) di messaggi
// ({tipo, ...}), in ordine: un lotto parte quando il programma si ferma ad
// aspettare, quando finisce, e durante un calcolo; così una schermata
// arriva in un messaggio solo, e la pagina la scrive in una volta.
//   "testo"    byte dello standard output, a pezzi: a ogni pulizia, pausa,
//              lettura e fine, e durante un calcolo almeno ogni decimo di
//              secondo in cui scrive;
//   "pulito"   lo schermo è da pulire;
//   "pausa"    la lezione aspetta un tasto; fotografia: i punti eseguiti,
//              le chiamate, lo heap e la memoria (web/modello.js);
//   "leggi"    la lezione legge una riga (std::cin);
//   "fine"     main è tornato, o exit() (stato);
//   "fermata"  il programma si è fermato come in un terminale (motivo, riga,
//              e la fotografia di quel momento);
//   "punto"    mentre calcola, ogni quinto di secondo: la riga e la
//              fotografia (se lo si ferma con Ferma, la pagina mostra
//              questa).
// Dalla pagina riceve "tasto" (la pausa finisce) e "riga" (testo letto).
// Alla pausa, alla lettura, alla fine e in ogni punto dice anche quanti
// passi (punti eseguiti) ha fatto la lezione: "passi".
//
// Ogni lotto porta anche le letture dell'orologio della lezione (orologio).
//
// Rifatta ({tipo: "avvia", rifai: {}}), la lezione è la stessa in un
// altro Worker, già compilata: a {tipo: "vai", primo, ultimo, righe,
// orologio} parte, con le righe che la lezione vera ha letto e l'ora che ha
// letto, senza aspettare i tasti, fino al
// passo ultimo; manda {tipo: "rifatto", passi, testo}: per ogni passo da
// primo a ultimo la fotografia di dopo, la sua riga, quanti byte aveva
// scritto allora e quante volte aveva pulito lo schermo; testo, tutto quel
// che ha scritto.
"use strict";

(function () {
  // L'orologio della pagina: quello che la lezione legge è suo.
  const ora = performance.now.bind(performance);
  let rifai = null;
  // Per passo: il primo dopo visto (a una pausa, quello della pausa).
  const rifatti = new Map();
  let scritto_rifacendo = [];
  let rifatta = false;
  let puliti_rifacendo = 0;
  const FINE_RIFATTA = { puntatori_rifatta: true };

  // L'orologio che la lezione legge (time, clock, clock_gettime, ...):
  // ogni lettura si annota e va alla pagina; rifacendo la lezione si ridà
  // quella, così srand(time(0)) dà gli stessi numeri. Le funzioni di
  // Emscripten si riconoscono dal nome; dell'argomento che è un puntatore
  // (dove la libreria scrive l'ora) si annotano anche i byte scritti.
  const OROLOGI = { _time: 0, _clock: null, _clock_gettime: 1, _clock_time_get: -1,
                    _gettimeofday: 0, _emscripten_date_now: null, _emscripten_get_now: null };
  let orologio_letto = [];
  function avvolgi_orologi(importati) {
    Object.values(importati).forEach(function (modulo) {
      Object.keys(modulo).forEach(function (chiave) {
        const vera = modulo[chiave];
        if (typeof vera !== "function" ||
            !Object.prototype.hasOwnProperty.call(OROLOGI, vera.name)) return;
        const dove = OROLOGI[vera.name];
        modulo[chiave] = function (...argomenti) {
          const k = dove === null ? -1 : dove < 0 ? argomenti.length + dove : dove;
          const puntatore = k >= 0 ? argomenti[k] : 0;
          if (rifai) {
            const letto = rifai.orologio[rifai.letti++];
            if (letto) {
              if (puntatore && letto.byte) programma.HEAPU8.set(letto.byte, puntatore);
              return letto.valore;
            }
          }
          const valore = vera.apply(this, argomenti);
          if (!rifai) {
            orologio_letto.push({ valore: valore, byte: puntatore
              ? programma.HEAPU8.slice(puntatore, puntatore + 16) : null });
          }
          return valore;
        };
      });
    });
  }
  const Istanza = WebAssembly.Instance;
  WebAssembly.Instance = function (modulo, importati) {
    avvolgi_orologi(importati || {});
    // Il WebAssembly compilato va alla pagina: la lezione rifatta lo usa
    // senza compilarlo di nuovo.
    if (!rifai) {
      try {
        postMessage({ tipo: "modulo", modulo: modulo });
      } catch {
        // Un motore che non lo passa: la rifatta lo compila da sé.
      }
    }
    return new Istanza(modulo, importati);
  };
  // Rifacendo, il WebAssembly già compilato dalla lezione vera, se c'è.
  const Modulo = WebAssembly.Module;
  let modulo_dato = null;
  WebAssembly.Module = function (byte) {
    return modulo_dato || new Modulo(byte);
  };
  let uscita = [];
  let ultimo_invio = 0;
  let programma = null;
  let sveglia = null;
  // I byte della riga letta che il programma non ha ancora preso.
  let da_leggere = new Uint8Array(0);
  // Lo standard input di una lezione in C: i byte dati, e quanti letti.
  const in_ingresso = [];
  let letti_in_ingresso = 0;
  // Un byte alla volta, quando la libreria di C legge; null, la fine
  // dell'input (la lezione chiede le righe prima di leggere).
  function dallo_standard_input() {
    if (letti_in_ingresso === in_ingresso.length) return null;
    return in_ingresso[letti_in_ingresso++];
  }
  let chiusa = false;
  // Il programma è partito: prima, un errore vuol dire che la pagina non
  // lo lascia eseguire.
  let partito = false;
  // Alla prima pausa il runtime chiama exit() da sé mentre main dorme:
  // non è la fine.
  let in_attesa = false;
  // Dove il programma tiene la riga che sta eseguendo (src/console_web.cpp).
  let dove_riga = 0;
  let dove_cima = 0;
  let perche_abort = null;
  // Il guasto per cui il programma si ferma, se è uno dei nostri controlli.
  let ultimo_guasto = null;
  // L'ultima fotografia del programma (web/lezione.js la descrive).
  let fotografia = null;
  // L'eccezione in volo (motivo, riga, fotografia di quando è stata
  // lanciata), e quelle prese dai catch in corso, se una si rilancia.
  let lancio = null;
  const prese = [];

  let da_mandare = [];
  let da_trasferire = [];
  function metti_testo() {
    if (uscita.length === 0) return;
    const byte = new Uint8Array(uscita);
    uscita = [];
    da_mandare.push({ tipo: "testo", byte: byte });
    da_trasferire.push(byte.buffer);
  }
  function metti(messaggio) {
    metti_testo();
    da_mandare.push(messaggio);
  }
  function manda_lotto() {
    metti_testo();
    ultimo_invio = ora();
    if (rifai) {
      da_mandare = [];
      da_trasferire = [];
      return;
    }
    if (da_mandare.length === 0) return;
    postMessage({ tipo: "lotto", messaggi: da_mandare, orologio: orologio_letto }, da_trasferire);
    orologio_letto = [];
    da_mandare = [];
    da_trasferire = [];
  }

  // Un byte alla volta dal programma; alla pagina a pezzi. Un calcolo che
  // scrive mentre lavora si vede scrivere.
  let scritto_da = 0;
  function scrivi(byte) {
    if (byte === null || chiusa) return;
    if (rifai) {
      scritto_rifacendo.push(byte);
      return;
    }
    if (uscita.length === 0) scritto_da = ora();
    uscita.push(byte);
    if (byte === 10 || (uscita.length & 1023) === 0) {
      if (uscita.length >= 65536 || ora() - ultimo_invio > 100) manda_lotto();
    }
  }

  function riga_corrente() {
    if (!programma || !dove_riga) return 0;
    return programma.HEAP32[dove_riga >> 2];
  }

  // Perché il programma si è fermato, nelle parole di chi legge il
  // terminale, e dove: la riga che stava eseguendo, o quella dell'assert.
  // I messaggi dei motori sono diversi: si guardano le parole.
  function motivo(errore) {
    const riga = riga_corrente();
    if (typeof errore === "number") return ["un'eccezione lanciata (throw) e mai presa (catch)", riga];
    const testo = String(errore && errore.message !== undefined ? errore.message : errore);
    if (perche_abort !== null) {
      const asserzione = /Assertion failed: (.*), at: .*,(\d+),[^,]*$/.exec(perche_abort);
      if (asserzione) return ["assert(" + asserzione[1] + ") è falsa", Number(asserzione[2])];
      return ["ha chiamato abort()", riga];
    }
    const motivi = [
      [/divi.*zero/i, "una divisione intera per zero"],
      [/null function|indirect call|signature mismatch/i,
        "una chiamata attraverso un puntatore a funzione nullo o sbagliato"],
      [/out of bounds/i, "un accesso a memoria che non esiste (errore di segmentazione)"],
      [/call stack|recursion/i, "troppe chiamate una dentro l'altra (una ricorsione senza fine?)"],
      [/unreachable/i, "un'istruzione che non doveva essere raggiunta"],
    ];
    for (const [parole, perche] of motivi) {
      if (parole.test(testo)) return [perche, riga];
    }
    return ["un errore inatteso: " + testo, riga];
  }

  // Uscendo, la trappola ha riportato su la pila (le chiamate del
  // programma la rimettono com'era prima di loro): le chiamate della
  // lezione ci sono ancora, più in basso. La fotografia si fa sotto.
  function sotto_le_chiamate() {
    const cima = dove_cima ? programma.HEAPU32[dove_cima >> 2] : 0;
    if (cima && programma.stackRestore) programma.stackRestore((cima - 65536) & ~15);
  }

  // La memoria quando il programma si è fermato: il WebAssembly, dopo una
  // trappola, si legge ancora.
  function fotografia_finale() {
    try {
      fotografia = null;
      sotto_le_chiamate();
      programma._puntatori_fotografia_finale();
      return fotografia;
    } catch {
      return null;
    }
  }

  function passi() {
    return programma && programma._puntatori_passi_fatti ? programma._puntatori_passi_fatti() : 0;
  }

  // Rifacendo: il passo di adesso è fra quelli chiesti? Allora la sua
  // fotografia; all'ultimo, o dove la lezione vera non è andata (una
  // lettura senza riga), la lezione rifatta ha finito.
  function passo_qui(finisce) {
    const n = passi();
    if (n >= rifai.primo && n <= rifai.ultimo) programma._puntatori_passo_qui();
    if (finisce || n >= rifai.ultimo) rifatto();
  }
  function rifatto() {
    if (rifatta) throw FINE_RIFATTA;
    rifatta = true;
    const testo = new Uint8Array(scritto_rifacendo);
    postMessage({ tipo: "rifatto", passi: Array.from(rifatti.values()), testo: testo },
                [testo.buffer]);
    throw FINE_RIFATTA;
  }

  function chiudi(messaggio) {
    if (chiusa) return;
    if (messaggio.tipo !== "non_parte") messaggio.passi = passi();
    metti(messaggio);
    chiusa = true;
    manda_lotto();
  }

  // Tutte le strade per cui il programma smette: exit(), un abort, una
  // trappola del WebAssembly, un'eccezione non presa.
  function fermata(errore) {
    if (errore === FINE_RIFATTA || rifatta) return;
    // Alla prima pausa il runtime chiama exit() mentre main dorme.
    if (errore && errore.name === "ExitStatus" && in_attesa) return;
    if (rifai && partito) {
      // La lezione rifatta si ferma dove si era fermata la vera: com'era.
      try {
        sotto_le_chiamate();
        passo_qui(true);
      } catch {
        // rifatto() finisce così.
      }
      return;
    }
    if (chiusa) return;
    if (!partito) {
      chiudi({ tipo: "non_parte" });
      return;
    }
    if (errore && errore.name === "ExitStatus") {
      if (!in_attesa) chiudi({ tipo: "fine", stato: errore.status });
      return;
    }
    // Il guasto si ricorda anche qui: un motore (WebKit, con Emscripten più
    // nuovi) può dare all'evento "error" un errore null al posto suo.
    const guasto = errore && errore.puntatori_guasto ? errore : ultimo_guasto;
    if (!guasto && lancio) {
      chiudi({ tipo: "fermata", motivo: lancio.motivo, riga: lancio.riga,
               fotografia: lancio.fotografia });
      return;
    }
    const [perche, riga] = guasto ? [guasto.motivo, guasto.riga] : motivo(errore);
    chiudi({ tipo: "fermata", motivo: perche, riga: riga, fotografia: fotografia_finale() });
  }
  self.addEventListener("unhandledrejection", function (evento) {
    evento.preventDefault();
    fermata(evento.reason);
  });
  self.addEventListener("error", function (evento) {
    evento.preventDefault();
    fermata(evento.error !== undefined ? evento.error : evento.message);
  });

  // La fotografia del programma (lettore/registro_web.cpp), una fila di interi
  // senza segno, diventa il messaggio che la vista legge (il suo formato è
  // descritto in web/modello.js). Le stringhe C si leggono adesso, la
  // memoria si copia: il programma, ripreso, la cambierà. Una fotografia
  // che non torna (un conto oltre la fila, un testo senza fine) non si
  // disegna: la vista dice che non può, e da quale riga.
  function leggi_fotografia(heap, dati, quanti) {
    try {
      return leggi_la_fila(heap, dati, quanti);
    } catch {
      return { illeggibile: true, riga: riga_corrente() };
    }
  }

  function leggi_la_fila(heap, dati, quanti) {
    const n = new Uint32Array(heap.buffer, heap.byteOffset + dati, quanti);
    let i = 0;
    function prossimo() {
      if (i >= quanti) throw new RangeError("fotografia");
      return n[i++];
    }
    // Mille blocchi dello stesso tipo hanno la stessa descrizione, allo
    // stesso indirizzo: la si legge una volta.
    const decodifica = new TextDecoder();
    const letti = new Map();
    function testo() {
      const dove = prossimo();
      if (!dove) return "";
      const gia = letti.get(dove);
      if (gia !== undefined) return gia;
      let fine = dove;
      while (heap[fine] && fine - dove < 65536) fine++;
      if (dove >= heap.length || heap[fine] !== 0) throw new RangeError("fotografia");
      const t = decodifica.decode(heap.subarray(dove, fine));
      letti.set(dove, t);
      return t;
    }
    function fila(quante, leggi) {
      if (quante > quanti) throw new RangeError("fotografia");
      const tutte = [];
      for (let k = 0; k < quante; k++) tutte.push(leggi());
      return tutte;
    }
    const siti = fila(prossimo(), prossimo);
    const cornici = fila(prossimo(), function () {
      return { funzione: prossimo(), sito: prossimo(),
               posti: fila(prossimo(), function () {
                 return { indirizzo: prossimo(), descrizione: testo(), nata: prossimo(),
                          scritta: prossimo() === 1 };
               }) };
    });
    const vie = fila(prossimo(), function () {
      return { pausa: prossimo(), indirizzo: prossimo(), variabile: prossimo() };
    });
    const globali = fila(prossimo(), function () {
      return { indirizzo: prossimo(), descrizione: testo() };
    });
    const blocchi = fila(prossimo(), function () {
      return { numero: prossimo(), indirizzo: prossimo(), dimensione: prossimo(),
               descrizione: testo(), nato: prossimo(), liberato: prossimo(), come: prossimo(),
               nato_in: prossimo(), liberato_da: prossimo() };
    }).sort(function (a, b) { return a.numero - b.numero; });
    const resi_tolti = prossimo();
    const strutture = fila(prossimo(), function () {
      return { nome: testo(), dimensione: prossimo(),
               campi: fila(prossimo(), function () {
                 return { nome: testo(), posizione: prossimo(), descrizione: testo() };
               }) };
    });
    const funzioni = fila(prossimo(), function () { return { valore: prossimo(), nome: testo() }; });
    const contenitori = fila(prossimo(), function () {
      return { indirizzo: prossimo(), dati: prossimo(), byte: prossimo() };
    });
    // Le regioni in un buffer solo, una vista ciascuna: a mandarle, uno
    // invece di mille (uno per blocco).
    const regioni = fila(prossimo(), function () {
      const da = Math.min(prossimo(), heap.length);
      return { da: da, byte: Math.min(prossimo(), heap.length - da) };
    });
    const copia = new Uint8Array(regioni.reduce(function (n, r) { return n + r.byte; }, 0));
    let posto = 0;
    const memoria = regioni.map(function (r) {
      const byte = copia.subarray(posto, posto + r.byte);
      byte.set(heap.subarray(r.da, r.da + r.byte));
      posto += r.byte;
      return { da: r.da, byte: byte };
    });
    const pausa = prossimo();
    // Le chiamate sotto una che non si leggeva non ci sono.
    const cornici_guaste = prossimo() === 1;
    if (i !== quanti) throw new RangeError("fotografia");
    return { pausa: pausa, siti: siti, cornici: cornici.reverse(), vie: vie,
             globali: globali, blocchi: blocchi, resi_tolti: resi_tolti, strutture: strutture,
             funzioni: funzioni, contenitori: contenitori, memoria: memoria,
             cornici_guaste: cornici_guaste ? riga_corrente() : 0 };
  }

  // Rifacendo, una pausa o una lettura non aspettano nessuno: main dorme
  // solo fino al prossimo microtask (e intanto il runtime chiama exit()).
  async function dorme_un_momento() {
    in_attesa = true;
    await Promise.resolve();
    in_attesa = false;
  }

  function aspetta() {
    manda_lotto();
    in_attesa = true;
    return new Promise(function (risolvi) {
      sveglia = function (dato) {
        in_attesa = false;
        risolvi(dato);
      };
    });
  }

  const puntatori = {
    pulisci: function () {
      puliti_rifacendo++;
      metti({ tipo: "pulito" });
    },
    fotografia: function (dati, quanti) {
      fotografia = leggi_fotografia(programma.HEAPU8, dati, quanti);
    },
    tasto: function () {
      if (rifai) {
        passo_qui(false);
        return dorme_un_momento();
      }
      metti({ tipo: "pausa", fotografia: fotografia, passi: passi() });
      return aspetta();
    },
    // Fino a quanti byte di una riga scritta sul terminale, a capo
    // compreso, a partire da dove; quanti ne ha copiati.
    leggi: async function (dove, quanti) {
      if (da_leggere.length === 0 && rifai) {
        // Il dopo della lettura si vede al passo dopo, con quel che ha letto;
        // qui solo se la lezione vera aspetta ancora questa riga.
        if (rifai.righe.length === 0) passo_qui(true);
        da_leggere = new TextEncoder().encode(rifai.righe.shift());
        await dorme_un_momento();
      } else if (da_leggere.length === 0) {
        metti({ tipo: "leggi", passi: passi() });
        const attesa = aspetta();
        da_leggere = new TextEncoder().encode(await attesa);
      }
      const n = Math.min(quanti, da_leggere.length);
      programma.HEAPU8.set(da_leggere.subarray(0, n), dove);
      da_leggere = da_leggere.slice(n);
      return n;
    },
    // Lo standard input di una lezione in C (scanf, getchar): le righe
    // scritte sul terminale che la lezione ha chiesto, finché non le legge.
    metti_in_ingresso: function (byte) {
      for (const b of byte) in_ingresso.push(b);
    },
    ancora_in_ingresso: function () {
      return in_ingresso.length - letti_in_ingresso;
    },
    riga_in: function (indirizzo) {
      dove_riga = indirizzo;
    },
    cima_in: function (indirizzo) {
      dove_cima = indirizzo;
    },
    // Un controllo sulle dereferenziazioni della lezione: il programma si
    // ferma qui, come in un terminale si fermerebbe per il segnale.
    guasto: function (perche, riga) {
      ultimo_guasto = { puntatori_guasto: true, motivo: perche, riga: riga };
      throw ultimo_guasto;
    },
    finita: function () {
      if (rifai) passo_qui(true);
      chiudi({ tipo: "fine", stato: 0 });
    },
    ora: ora,
    passo_rifatto: function (passo, riga, dati, quanti) {
      if (rifatti.has(passo)) return;
      rifatti.set(passo, { passo: passo, riga: riga, fino: scritto_rifacendo.length,
                             puliti: puliti_rifacendo,
                             fotografia: leggi_fotografia(programma.HEAPU8, dati, quanti) });
    },
    rifatto: rifatto,
    punto: function (dati, quanti, riga) {
      if (rifai) return;
      metti({ tipo: "punto", riga: riga, passi: passi(),
              fotografia: leggi_fotografia(programma.HEAPU8, dati, quanti) });
      manda_lotto();
    },
    lanciata: function (perche, riga, dati, quanti) {
      lancio = { motivo: perche, riga: riga,
                 fotografia: leggi_fotografia(programma.HEAPU8, dati, quanti) };
    },
    presa: function () {
      prese.push(lancio);
      lancio = null;
    },
    lasciata: function () {
      prese.pop();
    },
    rilanciata: function (riga, dati, quanti) {
      const presa = prese[prese.length - 1];
      if (!presa) return;
      lancio = { motivo: presa.motivo, riga: riga,
                 fotografia: leggi_fotografia(programma.HEAPU8, dati, quanti) };
    },
    // Durante un calcolo lungo: il testo che aspetta da più di 50 ms va.
    ogni_tanto: function () {
      if (uscita.length > 0 && ora() - scritto_da > 50) manda_lotto();
    },
  };

  // Il programma della lezione (MODULARIZE di Emscripten: crea_lezione è
  // definito dopo questo file), coi byte del WebAssembly se li si ha già.
  function crea(wasm) {
    const creato = crea_lezione({
      noInitialRun: Boolean(rifai),
      // Col modulo già compilato i byte non servono: niente da decodificare.
      wasmBinary: modulo_dato ? new Uint8Array(0) : wasm,
      onRuntimeInitialized: function () {
        if (rifai) postMessage({ tipo: "pronto" });
      },
      onAbort: function (perche) { perche_abort = String(perche); },
      quit: function (stato, errore) {
        fermata(errore);
        throw errore;
      },
      preRun: [function (p) {
        programma = p;
        partito = true;
        p.FS.init(dallo_standard_input, scrivi, scrivi);
      }],
      puntatori: puntatori,
    });
    // Con Emscripten di Debian la fabbrica torna il programma, con la sua
    // promessa "ready"; con uno più nuovo, la promessa.
    const pronto = creato && typeof creato.then === "function" ? creato : creato && creato.ready;
    if (pronto) pronto.catch(fermata);
  }

  // I byte compressi (gzip, in base64) del WebAssembly, decompressi con
  // quel che i tre motori hanno: Chromium 80, Firefox 113, Safari 16.4.
  // Asincrona anche dove DecompressionStream manca: l'errore è un rifiuto.
  async function decomprimi(base64) {
    // Un ciclo, non Uint8Array.from con una funzione: una chiamata per byte
    // costava qualche millisecondo prima della prima schermata.
    const testo = atob(base64);
    const compresso = new Uint8Array(testo.length);
    for (let i = 0; i < testo.length; i++) compresso[i] = testo.charCodeAt(i);
    // Da una Response, non da un Blob: nel Worker di WebKit, da file://, il
    // flusso di un Blob non si legge.
    const flusso = new Response(compresso).body.pipeThrough(new DecompressionStream("gzip"));
    return new Response(flusso).arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }

  self.onmessage = function (evento) {
    const m = evento.data;
    if (m.tipo === "avvia") {
      rifai = m.rifai || null;
      if (rifai) {
        rifai.orologio = rifai.orologio || [];
        rifai.letti = 0;
        modulo_dato = rifai.modulo || null;
      }
      // Col modulo già compilato i byte non servono; se no, nella pagina
      // sono compressi (cmake/comprimi_modulo.js).
      if (modulo_dato || typeof puntatori_wasm_compresso !== "string") crea(undefined);
      else {
        decomprimi(puntatori_wasm_compresso).then(crea, function () {
          // Un browser senza DecompressionStream (Safari prima della 16.4).
          postMessage({ tipo: "lotto", messaggi: [{ tipo: "non_parte" }], orologio: [] });
        });
      }
    } else if (m.tipo === "vai" && rifai && programma) {
      rifai.primo = m.primo;
      rifai.ultimo = m.ultimo;
      rifai.righe = m.righe;
      // Tutte le letture della lezione vera: quelle già ridate (prima di
      // main, nei costruttori globali) restano ridate.
      rifai.orologio = m.orologio;
      programma._puntatori_rifai(m.primo, m.ultimo);
      try {
        programma.callMain([]);
      } catch (errore) {
        fermata(errore);
      }
    } else if ((m.tipo === "tasto" || m.tipo === "riga") && sveglia) {
      const s = sveglia;
      sveglia = null;
      // Il testo scritto appena dopo il tasto aspetta la pausa, la lettura
      // o un decimo di secondo: la schermata va in un lotto solo.
      ultimo_invio = ora();
      s(m.testo);
    }
  };
})();
