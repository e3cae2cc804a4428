// La vista per la classe, accanto al terminale: il codice della lezione
// (il main.cpp compilato nella pagina) con segnate le righe che la
// schermata di adesso ha eseguito davvero, e la memoria di main disegnata
// come scatole e frecce.
//
// Niente viene dalle frasi della lezione: a ogni pausa il programma manda
// le righe eseguite e i byte delle sue variabili vive (la fotografia di
// web/lezione.js); nomi, tipi e blocchi li ha letti il compilatore quando
// si è composta la pagina. Un indirizzo si vede solo dopo che il terminale
// l'ha scritto: la lezione lo fa scoprire a suo tempo.
"use strict";

(function () {
  const pannelli = document.getElementById("pannelli");
  const codice = document.getElementById("codice");
  const sorgente = document.getElementById("sorgente");
  const memoria = document.getElementById("memoria");
  const scatole = document.getElementById("scatole");
  const frecce = document.getElementById("frecce");
  const in_parole = document.getElementById("memoria-in-parole");
  const percorsi = document.getElementById("percorsi");
  if (!pannelli) return;

  const lezione = JSON.parse(document.getElementById("lezione-locali").textContent);
  const locali = lezione.locali;
  // Un puntatore è di 4 byte nel WebAssembly della pagina.
  const PUNTATORE = 4;
  // Un array più lungo si descrive a parole, non si disegna.
  const ELEMENTI_MASSIMI = 16;

  // Il codice, una riga per elemento: le righe eseguite si segnano.
  const righe = document.getElementById("sorgente-lezione").textContent
    .replace(/^\n/, "").replace(/\n$/, "").split("\n");
  const elementi_riga = righe.map(function (testo, i) {
    const riga = document.createElement("span");
    riga.className = "riga";
    riga.dataset.riga = String(i + 1);
    riga.textContent = testo + "\n";
    sorgente.appendChild(riga);
    return riga;
  });

  // Segnate anche per i lettori di schermo: una riga eseguita è un passo
  // di adesso (aria-current), non solo un colore.
  function segna_righe(eseguite) {
    elementi_riga.forEach(function (riga, i) {
      const eseguita = eseguite.has(i + 1);
      riga.classList.toggle("eseguita", eseguita);
      if (eseguita) riga.setAttribute("aria-current", "step");
      else riga.removeAttribute("aria-current");
    });
    mostra_righe();
  }

  // Le righe segnate in vista, nel riquadro del codice e non nella pagina.
  function mostra_righe() {
    const prima = sorgente.querySelector(".eseguita");
    if (prima && !codice.hidden) {
      sorgente.scrollTop += prima.getBoundingClientRect().top -
        sorgente.getBoundingClientRect().top - 8;
    }
  }

  // Gli indirizzi che il terminale ha scritto: solo questi si mostrano.
  let visti = new Set();
  let parola = "";
  // Le cifre esadecimali si raccolgono anche a cavallo di due pezzi; una
  // parola più lunga di un indirizzo non lo è.
  function cifra(b) {
    return (b >= 48 && b <= 57) || (b >= 97 && b <= 102) || b === 120;
  }
  window.lezione.ascolta("testo", function (byte) {
    for (let i = 0; i < byte.length; i++) {
      const b = byte[i];
      if (cifra(b)) {
        parola = parola.length <= 18 ? parola + String.fromCharCode(b) : "-".repeat(20);
        continue;
      }
      if (parola.length > 2 && /^0x[0-9a-f]+$/.test(parola)) visti.add(parola);
      parola = "";
    }
  });

  // "i4", "pp?", "a3,f8": com'è fatta una variabile (src/registro_web.h).
  function tipo_da(descrizione) {
    const genere = descrizione[0];
    if (genere === "p") return { genere: "p", dimensione: PUNTATORE, di: tipo_da(descrizione.slice(1)) };
    if (genere === "a") {
      const virgola = descrizione.indexOf(",");
      const di = tipo_da(descrizione.slice(virgola + 1));
      const n = Number(descrizione.slice(1, virgola));
      return { genere: "a", n: n, di: di, dimensione: di.dimensione * n };
    }
    if (genere === "b") return { genere: "b", dimensione: 1 };
    if ("iucf".includes(genere)) return { genere: genere, dimensione: Number(descrizione.slice(1)) };
    return { genere: "?", dimensione: 0 };
  }
  function stesso_tipo(a, b) {
    if (a.genere !== b.genere || a.dimensione !== b.dimensione) return false;
    return !a.di || stesso_tipo(a.di, b.di);
  }
  function disegnabile(tipo) {
    if (tipo.genere === "?") return false;
    if (tipo.genere === "a") return tipo.di.genere !== "a" && disegnabile(tipo.di);
    return true;
  }

  function esadecimale(n) {
    return n === 0 ? "0" : "0x" + n.toString(16);
  }

  // Il valore dei byte di un tipo semplice, come numero o testo.
  function valore(byte, inizio, tipo) {
    const d = new DataView(byte.buffer, byte.byteOffset + inizio, tipo.dimensione);
    switch (tipo.genere) {
    case "b": return d.getUint8(0) === 0 ? "false" : d.getUint8(0) === 1 ? "true" : String(d.getUint8(0));
    case "c": {
      const n = d.getInt8(0);
      return n >= 32 && n < 127 ? "'" + String.fromCharCode(n) + "' (" + n + ")" : String(n);
    }
    case "f":
      // Le cifre che il tipo porta davvero: 3.14f non diventa 3.140000104904175.
      return tipo.dimensione === 4 ? String(Number(d.getFloat32(0, true).toPrecision(9)))
        : String(d.getFloat64(0, true));
    case "p": return d.getUint32(0, true);
    case "i": case "u": {
      const con_segno = tipo.genere === "i";
      if (tipo.dimensione === 1) return String(con_segno ? d.getInt8(0) : d.getUint8(0));
      if (tipo.dimensione === 2) return String(con_segno ? d.getInt16(0, true) : d.getUint16(0, true));
      if (tipo.dimensione === 4) return String(con_segno ? d.getInt32(0, true) : d.getUint32(0, true));
      return String(con_segno ? d.getBigInt64(0, true) : d.getBigUint64(0, true));
    }
    }
    return "";
  }

  // La memoria di una fotografia: ogni variabile di main, viva o no.
  let mai_vive = new Set();
  function modello(foto) {
    // Nate e finite fra due pause: non "non ancora dichiarate".
    (foto.nate || []).forEach(function (numero) { mai_vive.add(numero); });
    const vive = new Map();
    foto.variabili.forEach(function (v) { vive.set(v.numero, v); });
    const variabili = locali.map(function (l, numero) {
      const v = vive.get(numero);
      const m = { nome: l.nome, tipo_scritto: l.tipo, numero: numero, viva: !!v };
      if (l.non_registrata) {
        m.viva = false;
        m.stato = "non disegnata: " + l.non_registrata;
        return m;
      }
      if (!v) {
        m.stato = mai_vive.has(numero) ? "fuori dal suo blocco (righe " + l.riga + "-" + l.fine + ")"
          : "non ancora dichiarata (riga " + l.riga + ")";
        return m;
      }
      mai_vive.add(numero);
      m.tipo = tipo_da(v.descrizione);
      m.indirizzo = v.indirizzo;
      m.byte = v.byte;
      if (!disegnabile(m.tipo) || (m.tipo.genere === "a" && m.tipo.n > ELEMENTI_MASSIMI)) {
        m.stato = m.tipo.genere === "a" ? "non disegnata: un array di " + m.tipo.n + " elementi"
          : "non disegnata: la vista disegna numeri, caratteri, puntatori e array, non un " +
            l.tipo;
        m.tipo = { genere: "?", dimensione: v.byte.length };
      }
      return m;
    });
    return variabili;
  }

  // Le celle: una variabile semplice, o ogni elemento di un array.
  function celle(variabili) {
    const tutte = [];
    variabili.forEach(function (v) {
      if (!v.viva || v.tipo.genere === "?") return;
      if (v.tipo.genere === "a") {
        for (let i = 0; i < v.tipo.n; i++) {
          tutte.push({ nome: v.nome + "[" + i + "]", variabile: v, tipo: v.tipo.di,
                       indirizzo: v.indirizzo + i * v.tipo.di.dimensione,
                       inizio: i * v.tipo.di.dimensione });
        }
      } else {
        tutte.push({ nome: v.nome, variabile: v, tipo: v.tipo, indirizzo: v.indirizzo, inizio: 0 });
      }
    });
    tutte.forEach(function (c) { c.valore = valore(c.variabile.byte, c.inizio, c.tipo); });
    return tutte;
  }

  // Dove porta un indirizzo: una variabile, un suo elemento, o fuori da
  // tutte (un blocco senza nome: lo heap, oltre la fine di un array).
  function bersaglio(indirizzo, a_cosa, variabili, tutte) {
    if (indirizzo === 0) return null;
    for (const v of variabili) {
      if (!v.viva || !v.byte.length) continue;
      if (indirizzo < v.indirizzo || indirizzo >= v.indirizzo + v.byte.length) continue;
      if (indirizzo === v.indirizzo && (v.tipo.genere !== "a" || stesso_tipo(a_cosa, v.tipo))) {
        return { nome: v.nome, cella: tutte.find(function (c) { return c.nome === v.nome; }) };
      }
      if (v.tipo.genere === "a" && (indirizzo - v.indirizzo) % v.tipo.di.dimensione === 0) {
        const nome = v.nome + "[" + (indirizzo - v.indirizzo) / v.tipo.di.dimensione + "]";
        return { nome: nome, cella: tutte.find(function (c) { return c.nome === nome; }) };
      }
      if (indirizzo === v.indirizzo) return { nome: v.nome, cella: null };
    }
    return { nome: null, cella: null, anonimo: indirizzo };
  }

  // Un percorso: *p, **pp, v[2] nelle righe eseguite, seguito nella memoria.
  function percorso(d, variabili, tutte) {
    const v = variabili[d.locale];
    if (!v.viva || v.tipo.genere === "?") return null;
    const cammino = [];
    let cella;
    if (d.indice !== null) {
      if (v.tipo.genere === "a") {
        cella = tutte.find(function (c) { return c.nome === v.nome + "[" + d.indice + "]"; });
        return cella ? { testo: d.testo, cammino: [cella.nome], valore: mostrato(cella) } : null;
      }
      if (v.tipo.genere !== "p" || !disegnabile(v.tipo.di)) return null;
      cella = tutte.find(function (c) { return c.nome === v.nome; });
      const b = bersaglio(cella.valore + d.indice * v.tipo.di.dimensione, v.tipo.di, variabili, tutte);
      if (!b || !b.cella) return null;
      return { testo: d.testo, cammino: [v.nome, b.nome], valore: mostrato(b.cella) };
    }
    cella = tutte.find(function (c) { return c.nome === v.nome; });
    cammino.push(cella.nome);
    for (let i = 0; i < d.stelle; i++) {
      if (cella.tipo.genere !== "p") return null;
      const b = bersaglio(cella.valore, cella.tipo.di, variabili, tutte);
      if (!b || !b.cella) {
        cammino.push(!b ? "nullo" : b.nome ? b.nome : "un blocco senza nome");
        return { testo: d.testo, cammino: cammino, valore: null };
      }
      cella = b.cella;
      cammino.push(cella.nome);
    }
    return { testo: d.testo, cammino: cammino, valore: mostrato(cella) };
  }

  // Il valore di una cella in un percorso: un puntatore come indirizzo
  // (esadecimale, e solo se il terminale l'ha scritto), mai in decimale.
  function mostrato(cella) {
    return cella.tipo.genere === "p" ? mostra_indirizzo(cella.valore) : cella.valore;
  }

  function mostra_indirizzo(n) {
    if (n === 0) return "0";
    const testo = esadecimale(n);
    return visti.has(testo) ? testo : "un indirizzo non ancora visto";
  }

  let collegamenti = [];

  // Che cosa mostra una fotografia, con gli indirizzi visti finora.
  function calcola(foto) {
    const eseguite = new Set();
    foto.righe.forEach(function (r) {
      for (let i = r[0]; i <= r[1]; i++) eseguite.add(i);
    });
    const variabili = modello(foto);
    const tutte = celle(variabili);
    const anonimi = [];
    const frecce = [];
    tutte.forEach(function (c) {
      if (c.tipo.genere !== "p") return;
      const b = bersaglio(c.valore, c.tipo.di, variabili, tutte);
      c.bersaglio = b;
      if (!b) return;
      let a = b.nome;
      if (!a) {
        a = "senza nome " + esadecimale(b.anonimo);
        if (!anonimi.includes(b.anonimo)) anonimi.push(b.anonimo);
      }
      frecce.push({ da: c.nome, a: a });
    });
    const passi = lezione.dereferenziazioni
      .filter(function (d) { return eseguite.has(d.riga); })
      .map(function (d) { return percorso(d, variabili, tutte); })
      .filter(function (p) { return p; });
    const sul_percorso = new Set();
    passi.forEach(function (p) {
      for (let i = 0; i + 1 < p.cammino.length; i++) sul_percorso.add(p.cammino[i] + ">" + p.cammino[i + 1]);
    });
    frecce.forEach(function (c) { c.percorso = sul_percorso.has(c.da + ">" + c.a); });
    // In parole: nome, tipo, indirizzo, contenuto.
    variabili.forEach(function (v) {
      v.celle = tutte.filter(function (c) { return c.variabile === v; });
      const mio = v.viva ? esadecimale(v.indirizzo) : null;
      v.noto = mio && visti.has(mio) ? mio : null;
      v.in_parole = v.stato ? v.stato : v.tipo.genere === "a"
        ? "{" + v.celle.map(function (c) { return testo_cella(c, true); }).join(", ") + "}"
        : testo_cella(v.celle[0], true);
      v.voce = [v.nome, v.tipo_scritto, !v.viva ? "" : v.noto || "non ancora visto", v.in_parole];
    });
    // Lo stesso percorso su due righe (*p = 3; poi cout << *p) si dice una volta.
    const cammini = Array.from(new Set(passi.map(function (p) {
      return p.testo + ": " + p.cammino.join(" \u2192 ") + (p.valore === null ? "" : " = " + p.valore);
    })));
    return { eseguite: eseguite, variabili: variabili, anonimi: anonimi, frecce: frecce,
             cammini: cammini };
  }

  function riga_di_tabella(celle) {
    const voce = document.createElement("tr");
    celle.forEach(function (testo) {
      const cella = document.createElement("td");
      cella.textContent = testo;
      voce.appendChild(cella);
    });
    return voce;
  }

  function disegna(foto) {
    const m = calcola(foto);
    segna_righe(m.eseguite);
    collegamenti = m.frecce;

    scatole.textContent = "";
    in_parole.textContent = "";
    m.variabili.forEach(function (v) {
      const scatola = document.createElement("div");
      scatola.className = "scatola";
      scatola.dataset.nome = v.nome;
      const nome = document.createElement("span");
      nome.className = "nome";
      nome.textContent = v.nome;
      const tipo = document.createElement("span");
      tipo.className = "tipo";
      tipo.textContent = v.tipo_scritto;
      const contenuto = document.createElement("span");
      const indirizzo = document.createElement("span");
      indirizzo.className = "indirizzo";
      if (v.stato) {
        contenuto.className = "contenuto assente";
        contenuto.textContent = v.stato;
      } else if (v.tipo.genere === "a") {
        contenuto.className = "contenuto elementi";
        v.celle.forEach(function (c, i) {
          const elemento = document.createElement("span");
          elemento.className = "elemento";
          elemento.dataset.nome = c.nome;
          const indice = document.createElement("span");
          indice.className = "indice";
          indice.textContent = "[" + i + "]";
          const dentro = document.createElement("span");
          dentro.className = "valore";
          dentro.textContent = testo_cella(c);
          elemento.append(indice, dentro);
          contenuto.appendChild(elemento);
        });
      } else {
        const c = v.celle[0];
        contenuto.className = "contenuto" + (c.tipo.genere === "p" && c.valore === 0 ? " nullo" : "");
        contenuto.dataset.nome = v.nome;
        contenuto.textContent = testo_cella(c);
      }
      indirizzo.textContent = !v.viva ? "" : v.noto ? "&" + v.nome + " = " + v.noto
        : "indirizzo non ancora visto";
      scatola.append(nome, tipo, contenuto, indirizzo);
      scatole.appendChild(scatola);
      const voce = riga_di_tabella(v.voce);
      voce.dataset.nome = v.nome;
      in_parole.appendChild(voce);
    });
    m.anonimi.forEach(function (a) {
      const scatola = document.createElement("div");
      scatola.className = "scatola anonima";
      scatola.dataset.nome = "senza nome " + esadecimale(a);
      const nome = document.createElement("span");
      nome.className = "nome";
      nome.textContent = "senza nome";
      const contenuto = document.createElement("span");
      contenuto.className = "contenuto assente";
      contenuto.textContent = "fuori dalle variabili di main (lo heap, o oltre un array)";
      const indirizzo = document.createElement("span");
      indirizzo.className = "indirizzo";
      indirizzo.textContent = mostra_indirizzo(a);
      scatola.append(nome, document.createElement("span"), contenuto, indirizzo);
      scatole.appendChild(scatola);
    });

    percorsi.textContent = "";
    m.cammini.forEach(function (testo) {
      const voce = document.createElement("li");
      voce.textContent = testo;
      percorsi.appendChild(voce);
    });
    disegna_frecce();
  }

  // La dispensa da stampare: ogni schermata, con le righe che ha eseguito
  // e la sua memoria in una tabella, da un programma a parte guidato fino
  // alla fine (web/lezione.js). Gli indirizzi, come sullo schermo, da
  // quando la lezione li scrive.
  const dispensa = document.getElementById("dispensa");
  function componi_dispensa(schermate) {
    const sullo_schermo = { visti: visti, mai_vive: mai_vive };
    visti = new Set();
    mai_vive = new Set();
    dispensa.textContent = "";
    schermate.forEach(function (s, i) {
      (s.testo.match(/0x[0-9a-f]+/g) || []).forEach(function (t) { visti.add(t); });
      const m = calcola(s.fotografia || { righe: [], variabili: [] });
      const foglio = document.createElement("section");
      foglio.className = "foglio";
      const titolo = document.createElement("h2");
      titolo.textContent = "Schermata " + (i + 1);
      const schermo = document.createElement("pre");
      schermo.className = "schermo";
      schermo.textContent = s.testo.replace(/\s+$/, "");
      const passo = document.createElement("pre");
      passo.className = "passo";
      const numeri = Array.from(m.eseguite).sort(function (a, b) { return a - b; });
      if (numeri.length) {
        for (let r = numeri[0]; r <= numeri[numeri.length - 1]; r++) {
          const riga = document.createElement("span");
          riga.className = m.eseguite.has(r) ? "eseguita" : "";
          riga.textContent = String(r).padStart(4) + (m.eseguite.has(r) ? " \u25b8 " : "   ") +
            righe[r - 1] + "\n";
          passo.appendChild(riga);
        }
      }
      const tabella = document.createElement("table");
      tabella.appendChild(riga_di_tabella(["Nome", "Tipo", "Indirizzo", "Contenuto"]));
      m.variabili.forEach(function (v) { tabella.appendChild(riga_di_tabella(v.voce)); });
      const cammini = document.createElement("ul");
      m.cammini.forEach(function (testo) {
        const voce = document.createElement("li");
        voce.textContent = testo;
        cammini.appendChild(voce);
      });
      foglio.append(titolo, schermo, passo, tabella, cammini);
      dispensa.appendChild(foglio);
    });
    visti = sullo_schermo.visti;
    mai_vive = sullo_schermo.mai_vive;
    dispensa.dataset.pronta = "si";
    if (stampa_appena_pronta) {
      stampa_appena_pronta = false;
      window.print();
    }
  }
  // "Stampa la lezione": la dispensa, appena è pronta (di solito lo è già).
  let stampa_appena_pronta = false;
  document.getElementById("stampa").addEventListener("click", function (evento) {
    if (dispensa.dataset.pronta) window.print();
    else stampa_appena_pronta = true;
    if (evento.detail > 0) window.lezione.tastiera();
  });
  window.lezione.ascolta("dispensa", componi_dispensa);

  // Il contenuto di una cella: un puntatore dice anche dove porta.
  function testo_cella(c, in_parole) {
    if (c.tipo.genere !== "p") return c.valore;
    if (c.valore === 0) return in_parole ? "0 (puntatore nullo)" : "0";
    const b = c.bersaglio || {};
    const dove = b.nome ? "l'indirizzo di " + b.nome : "un blocco senza nome";
    return mostra_indirizzo(c.valore) + (in_parole ? " (" + dove + ")" : "");
  }

  // Le frecce: dal contenuto di un puntatore alla scatola a cui punta.
  function disegna_frecce() {
    while (frecce.lastChild && frecce.lastChild.tagName !== "defs") frecce.removeChild(frecce.lastChild);
    if (memoria.hidden) return;
    const base = scatole.parentNode.getBoundingClientRect();
    frecce.setAttribute("width", Math.ceil(base.width));
    frecce.setAttribute("height", Math.ceil(base.height));
    let spostamento = 0;
    function trova(nome) {
      return scatole.querySelector('.elemento[data-nome="' + nome + '"], .contenuto[data-nome="' +
        nome + '"]') || scatole.querySelector('.scatola[data-nome="' + nome + '"] .contenuto');
    }
    collegamenti.forEach(function (c) {
      const da = trova(c.da);
      const a = trova(c.a);
      if (!da || !a) return;
      const r1 = da.getBoundingClientRect();
      const r2 = a.getBoundingClientRect();
      // Esce in basso a destra del contenuto, entra in alto a destra: una
      // punta non copre mai la coda di un'altra freccia.
      const x1 = r1.right - base.left;
      const y1 = r1.top + r1.height * 0.72 - base.top;
      const x2 = r2.right - base.left;
      const y2 = r2.top + r2.height * 0.25 - base.top;
      spostamento += 14;
      const fuori = Math.max(x1, x2) + 10 + spostamento;
      const freccia = document.createElementNS("http://www.w3.org/2000/svg", "path");
      freccia.setAttribute("d", "M " + x1 + " " + y1 + " C " + fuori + " " + y1 + ", " +
        fuori + " " + y2 + ", " + (x2 + 2) + " " + y2);
      freccia.setAttribute("class", "freccia" + (c.percorso ? " percorso" : ""));
      freccia.setAttribute("marker-end", c.percorso ? "url(#punta-percorso)" : "url(#punta)");
      freccia.dataset.da = c.da;
      freccia.dataset.a = c.a;
      frecce.appendChild(freccia);
    });
  }

  // Ogni pannello si nasconde e si mostra con il suo pulsante. Dopo un clic
  // la tastiera torna subito alla lezione; premuto da tastiera (Tab, poi
  // Invio o Spazio) il pulsante la tiene, come ogni pulsante.
  document.querySelectorAll("[data-pannello]").forEach(function (pulsante) {
    pulsante.addEventListener("click", function (evento) {
      const pannello = document.getElementById(pulsante.dataset.pannello);
      pannello.hidden = !pannello.hidden;
      pulsante.setAttribute("aria-pressed", String(!pannello.hidden));
      pannelli.hidden = codice.hidden && memoria.hidden;
      pannelli.classList.toggle("solo-memoria", codice.hidden && !memoria.hidden);
      // Il terminale si riadatta da sé (osserva i pannelli); le frecce si
      // ridisegnano.
      disegna_frecce();
      mostra_righe();
      if (evento.detail > 0) window.lezione.tastiera();
    });
  });
  // Le frecce seguono le scatole quando la pagina cambia (la finestra, il
  // carattere del terminale, un pannello).
  if (window.ResizeObserver) {
    const osservatore = new ResizeObserver(function () {
      disegna_frecce();
      // Le righe segnate restano in vista nel riquadro ridimensionato.
      mostra_righe();
    });
    osservatore.observe(scatole);
    osservatore.observe(document.getElementById("aula"));
  }
  window.addEventListener("resize", disegna_frecce);

  // Prima della prima pausa: le variabili ci sono, nessuna ancora viva.
  disegna({ righe: [], variabili: [] });
  // Il numero della schermata, accanto al titolo del codice: "guardate la
  // schermata 4".
  const numero_schermata = document.getElementById("numero-schermata");
  let pause = 0;
  // Ricomincia: tutto da capo, salvo i pannelli che l'insegnante ha scelto.
  window.lezione.ascolta("inizio", function () {
    pause = 0;
    numero_schermata.textContent = "";
    mai_vive.clear();
    visti.clear();
    parola = "";
    disegna({ righe: [], variabili: [] });
  });
  // Il programma si è fermato: la memoria e le righe di quel momento.
  window.lezione.ascolta("fine", function (fine) {
    if (fine.fotografia) disegna(fine.fotografia);
  });
  window.lezione.ascolta("pausa", function (foto) {
    pause++;
    numero_schermata.textContent = "\u2014 schermata " + pause;
    if (foto) disegna(foto);
  });
})();
