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

  // Quel che la vista non disegna, detto una volta sopra la memoria.
  const note = document.getElementById("note-vista");
  (lezione.note || []).forEach(function (n) {
    const voce = document.createElement("li");
    voce.textContent = n.testo.charAt(0).toUpperCase() + n.testo.slice(1) + ".";
    note.appendChild(voce);
    note.hidden = false;
  });

  // Il codice, una riga per elemento: le righe eseguite si segnano.
  const righe = document.getElementById("sorgente-lezione").textContent
    .replace(/^\n/, "").replace(/\n$/, "").split("\n");
  // Sotto la lezione, le sue intestazioni: ognuna dopo una riga col suo
  // nome, con i numeri che il lettore della lezione ha dato alle righe.
  (lezione.intestazioni || []).forEach(function (h) {
    righe.length = Math.min(righe.length, h.prima - 1);
    while (righe.length < h.prima - 1) righe.push("");
    righe.push("// " + h.nome);
    h.testo.replace(/\n$/, "").split("\n").forEach(function (r) { righe.push(r); });
  });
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
  // Guardando un passo, la sua istruzione è il punto dove si è
  // (aria-current="location"), con un aspetto suo.
  function segna_righe(eseguite, riga_del_passo) {
    elementi_riga.forEach(function (riga, i) {
      const eseguita = eseguite.has(i + 1);
      const del_passo = riga_del_passo === i + 1;
      riga.classList.toggle("eseguita", eseguita && !del_passo);
      riga.classList.toggle("passo", del_passo);
      if (del_passo) riga.setAttribute("aria-current", "location");
      else if (eseguita) riga.setAttribute("aria-current", "step");
      else riga.removeAttribute("aria-current");
    });
    if (riga_del_passo) mostra_riga(riga_del_passo);
    else mostra_righe();
  }
  // Una riga in vista nel riquadro del codice, non nella pagina.
  function mostra_riga(numero) {
    const riga = elementi_riga[numero - 1];
    if (!riga || codice.hidden) return;
    const riquadro = sorgente.getBoundingClientRect();
    const r = riga.getBoundingClientRect();
    if (r.top < riquadro.top || r.bottom > riquadro.bottom) {
      sorgente.scrollTop += r.top - riquadro.top - riquadro.height / 3;
    }
  }

  // La chiamata che sta eseguendo (l'ultima) in vista, se la memoria
  // scorre: è lì che la schermata di adesso ha lavorato.
  function mostra_chiamata() {
    const chiamate = scatole.querySelectorAll(".gruppo.chiamata");
    const ultima = chiamate[chiamate.length - 1];
    if (!ultima || memoria.hidden || chiamate.length < 2) return;
    const sopra = ultima.getBoundingClientRect().top - memoria.getBoundingClientRect().top;
    if (sopra < 0 || sopra + 40 > memoria.clientHeight) memoria.scrollTop += sopra - 4;
  }

  // Le righe segnate in vista, nel riquadro del codice e non nella pagina:
  // il blocco che finisce dove la lezione è adesso (la pausa), dalla sua
  // prima riga segnata, quante il riquadro ne tiene. Il blocco sale per le
  // righe segnate e per quelle senza codice fra loro (vuote, commenti,
  // graffe); una funzione chiamata prima, più su nel file, no.
  let riga_adesso = null;
  function senza_codice(riga) {
    return /^\s*(\/\/.*|[{}]\s*)?$/.test(riga.textContent.replace(/\n$/, ""));
  }
  function mostra_righe() {
    const prima = sorgente.querySelector(".eseguita");
    if (!prima || codice.hidden) return;
    let adesso = riga_adesso && elementi_riga[riga_adesso - 1];
    if (!adesso || !adesso.classList.contains("eseguita")) adesso = prima;
    let inizio = adesso;
    for (let r = adesso.previousSibling; r; r = r.previousSibling) {
      if (r.classList.contains("eseguita")) inizio = r;
      else if (!senza_codice(r)) break;
    }
    const riquadro = sorgente.getBoundingClientRect();
    const alto = inizio.getBoundingClientRect().top - riquadro.top - 8;
    sorgente.scrollTop += alto;
  }

  // Gli indirizzi che il terminale ha scritto: solo questi si mostrano.
  let visti = new Set();
  let parola = "";
  // Le cifre esadecimali si raccolgono anche a cavallo di due pezzi; una
  // parola più lunga di un indirizzo non lo è.
  function cifra(b) {
    return (b >= 48 && b <= 57) || (b >= 97 && b <= 102) || b === 120;
  }
  function raccogli(byte, insieme, parola) {
    for (let i = 0; i < byte.length; i++) {
      const b = byte[i];
      if (cifra(b)) {
        parola = parola.length <= 18 ? parola + String.fromCharCode(b) : "-".repeat(20);
        continue;
      }
      if (parola.length > 2 && /^0x[0-9a-f]+$/.test(parola)) insieme.add(parola);
      parola = "";
    }
    return parola;
  }
  window.lezione.ascolta("testo", function (byte) {
    parola = raccogli(byte, visti, parola);
  });

  let collegamenti = [];

  // Che cosa mostra una fotografia, con gli indirizzi visti finora
  // (web/modello.js).
  function calcola(foto) {
    return window.modello_vista.modello(lezione, foto, visti);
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

  // Il contenuto di una cella: un valore, gli elementi di un array, i
  // campi di una struct.
  function disegna_cella(c) {
    const contenuto = document.createElement("span");
    contenuto.dataset.id = c.id;
    contenuto.dataset.nome = c.nome;
    if (c.figli && !c.senza_valore) {
      contenuto.className = c.figli[0] && c.figli[0].campo !== undefined ? "contenuto campi"
        : "contenuto elementi";
      c.figli.forEach(function (f, i) {
        const elemento = document.createElement("span");
        elemento.className = f.campo !== undefined ? "campo" : "elemento";
        elemento.dataset.id = f.id;
        elemento.dataset.nome = f.nome;
        const etichetta = document.createElement("span");
        etichetta.className = "indice";
        etichetta.textContent = f.campo !== undefined ? f.campo
          : f.elisi ? "\u2026" : "[" + (f.indice !== undefined ? f.indice : i) + "]";
        const dentro = f.figli ? disegna_cella(f) : document.createElement("span");
        if (!f.figli) {
          dentro.className = "valore";
          // Un char di un array è la sua lettera: la stringa si legge.
          dentro.textContent = f.tipo && f.tipo.genere === "c" && !f.senza_valore
            ? carattere(f.mostrato) : f.mostrato;
        }
        elemento.append(etichetta, dentro);
        contenuto.appendChild(elemento);
      });
      return contenuto;
    }
    contenuto.className = "contenuto" +
      (c.tipo && c.tipo.genere === "p" && c.valore === 0 ? " nullo" : "") +
      (c.senza_valore || (c.bersaglio && (c.bersaglio.non_valido || c.bersaglio.reso))
        ? " non-valido" : "");
    contenuto.textContent = c.mostrato;
    return contenuto;
  }
  function carattere(mostrato) {
    const m = /^'(.)' \(/.exec(mostrato);
    return m ? m[1] : mostrato === "0" ? "\\0" : mostrato;
  }

  // Quel che la vista non può disegnare, in parole: una fotografia che non
  // torna, o le chiamate sotto una che la lezione ha guastato.
  const memoria_guasta = document.getElementById("memoria-guasta");
  function di_guasto(foto) {
    if (foto && foto.illeggibile) {
      return "La memoria non si può disegnare: la lezione ha scritto dove non doveva e i dati " +
        "della vista non tornano" + (foto.riga ? " (dalla riga " + foto.riga + ")" : "") + ".";
    }
    if (foto && foto.cornici_guaste) {
      return "Non tutte le chiamate si possono disegnare: la lezione ha scritto sulla pila " +
        "dove non doveva (dalla riga " + foto.cornici_guaste + "); qui ci sono le più recenti.";
    }
    return "";
  }

  // Quel che una schermata ha cambiato, rispetto a quella prima (la sua
  // fotografia e gli indirizzi visti allora): web/modello.js.
  // Il modello di una schermata vista si calcola una volta sola: serve a
  // ogni ridisegno di quella dopo.
  function cambiato_da(m, prima) {
    if (!prima || !prima.foto || prima.foto.illeggibile) return window.modello_vista.differenze(null, m);
    if (!prima.modello) prima.modello = window.modello_vista.modello(lezione, prima.foto, prima.visti);
    return window.modello_vista.differenze(prima.modello, m);
  }

  // Uno heap di migliaia di blocchi (una lista lunga) fermerebbe la pagina
  // per secondi a ogni schermata: se ne disegnano i primi e gli ultimi, e
  // una riga dice quanti ne restano fuori e quali. Nessun valore falso: quel
  // che manca non è disegnato, e lo si dice. Quaranta, non duecento: più di
  // così non si leggono sullo schermo (di un array se ne disegnano 13), e con
  // mille blocchi la schermata arriva in metà del tempo.
  const BLOCCHI_DISEGNATI = 40;
  function da_disegnare(g) {
    if (g.chiave !== "h" || g.oggetti.length <= BLOCCHI_DISEGNATI) {
      return { prima: g.oggetti, fuori: null, dopo: [] };
    }
    const meta = BLOCCHI_DISEGNATI / 2;
    const fuori = g.oggetti.slice(meta, g.oggetti.length - meta);
    return { prima: g.oggetti.slice(0, meta), dopo: g.oggetti.slice(g.oggetti.length - meta),
             fuori: "e altri " + fuori.length + " blocchi (da " + fuori[0].nome + " a " +
               fuori[fuori.length - 1].nome + "), non disegnati: troppi per la pagina" };
  }
  // Una ricorsione di migliaia di chiamate, lo stesso: le prime e le
  // ultime (le più profonde, dove la lezione è adesso), e una riga per le
  // altre. Le chiamate vengono prima degli altri gruppi.
  const CHIAMATE_DISEGNATE = 100;
  function per_ogni_gruppo(gruppi, gruppo, resto) {
    const chiamate = gruppi.filter(function (g) { return g.funzione; }).length;
    const tolte = chiamate > 2 * CHIAMATE_DISEGNATE ? chiamate - 2 * CHIAMATE_DISEGNATE : 0;
    gruppi.forEach(function (g, i) {
      if (i < CHIAMATE_DISEGNATE || i >= CHIAMATE_DISEGNATE + tolte) gruppo(g);
      else if (i === CHIAMATE_DISEGNATE) {
        resto("e altre " + tolte + " chiamate (da " + g.titolo + " a " +
              gruppi[i + tolte - 1].titolo + "), non disegnate: troppe per la pagina");
      }
    });
  }
  // Gli oggetti disegnati di un gruppo, in ordine, e al loro posto la riga
  // che dice quali restano fuori (se ne restano): sullo schermo, sulla
  // carta e nella tabella è la stessa scelta.
  function per_ogni_disegnato(g, oggetto, resto) {
    const parti = da_disegnare(g);
    parti.prima.forEach(oggetto);
    if (parti.fuori) resto(parti.fuori);
    parti.dopo.forEach(oggetto);
  }

  function disegna(foto, prima, passo) {
    const guasto = di_guasto(foto);
    memoria_guasta.textContent = guasto;
    memoria_guasta.hidden = !guasto;
    if (foto && foto.illeggibile) {
      // Niente di disegnato, piuttosto che un valore non vero.
      scatole.textContent = "";
      in_parole.textContent = "";
      percorsi.textContent = "";
      collegamenti = [];
      disegna_frecce();
      return;
    }
    const m = calcola(foto);
    const cambiati = cambiato_da(m, prima);
    riga_adesso = m.riga_adesso;
    segna_righe(m.eseguite, passo ? passo.riga : null);
    collegamenti = m.frecce;

    scatole.textContent = "";
    in_parole.textContent = "";
    per_ogni_gruppo(m.gruppi, function (g) {
      const gruppo = document.createElement("div");
      gruppo.className = "gruppo" + (g.funzione ? " chiamata" : "");
      const titolo = document.createElement("h3");
      titolo.textContent = g.titolo + (g.riga ? " \u2014 riga " + g.riga : "");
      gruppo.appendChild(titolo);
      per_ogni_disegnato(g, function (o) {
        const scatola = document.createElement("div");
        const cambio = cambiati.cambiati.get(o.chiave);
        scatola.className = "scatola" + (o.reso ? " reso" : "") + (o.perso ? " perso" : "") +
          (cambio ? " cambiato" : "");
        scatola.dataset.nome = o.nome;
        scatola.dataset.id = o.chiave;
        const nome = document.createElement("span");
        nome.className = "nome";
        nome.textContent = o.nome_semplice + (o.nome !== o.nome_semplice && g.funzione
          ? o.nome.slice(o.nome_semplice.length).replace(/ \([^()]*(\([^()]*\))?\)$/, "") : "");
        const tipo = document.createElement("span");
        tipo.className = "tipo";
        tipo.textContent = o.tipo_scritto || "";
        let contenuto;
        if (o.stato || !o.cella) {
          contenuto = document.createElement("span");
          contenuto.className = "contenuto assente";
          contenuto.textContent = o.stato || "";
        } else contenuto = disegna_cella(o.cella);
        // Le celle che la schermata ha cambiato: un valore, una freccia.
        [contenuto].concat(Array.from(contenuto.querySelectorAll("[data-id]"))).forEach(function (e) {
          if (cambiati.celle.has(e.dataset.id) && !e.querySelector("[data-id]")) {
            e.classList.add("cambiata");
          }
        });
        const indirizzo = document.createElement("span");
        indirizzo.className = "indirizzo";
        indirizzo.textContent = (o.perso ? "perso: nessun puntatore lo raggiunge. " : "") +
          (o.blocco ? "(" + o.dove + ") " : "") +
          (o.stato && !o.blocco ? "" : o.noto ? "&" + o.nome_semplice + " = " + o.noto
            : "indirizzo non ancora visto");
        scatola.append(nome, tipo, contenuto, indirizzo);
        gruppo.appendChild(scatola);
        // In parole: che cosa ha cambiato la schermata, con quel che c'era
        // prima.
        const voce = riga_di_tabella(o.voce.concat([!cambio ? ""
          : cambio.prima === null ? (passo ? "nuovo in questo passo" : "nuovo in questa schermata")
            : "cambiato; prima: " + cambio.prima]));
        voce.dataset.nome = o.nome;
        in_parole.appendChild(voce);
      }, function (fuori) {
        gruppo.appendChild(elemento("p", "fuori", fuori));
        in_parole.appendChild(riga_di_tabella(["", "", "", fuori, ""]));
      });
      scatole.appendChild(gruppo);
    }, function (fuori) {
      scatole.appendChild(elemento("p", "fuori", fuori));
      in_parole.appendChild(riga_di_tabella(["", "", "", fuori, ""]));
    });

    mostra_chiamata();
    percorsi.textContent = "";
    m.cammini.forEach(function (testo) {
      const voce = document.createElement("li");
      voce.textContent = testo;
      percorsi.appendChild(voce);
    });
    disegna_frecce();
    // La memoria disegnata può aver cambiato l'altezza dei pannelli.
    if (passo) {
      mostra_riga(passo.riga);
      mostra_cambiato();
    } else mostra_righe();
    return { modello: m, cambiati: cambiati };
  }
  // Quel che il passo ha cambiato in vista, se la memoria scorre.
  function mostra_cambiato() {
    const cambiato = scatole.querySelector(".scatola.cambiato");
    if (!cambiato || memoria.hidden) return;
    const sopra = cambiato.getBoundingClientRect().top - memoria.getBoundingClientRect().top;
    if (sopra < 0 || sopra + 40 > memoria.clientHeight) memoria.scrollTop += sopra - 40;
  }

  // La dispensa da stampare, che uno studente si tiene: il titolo della
  // lezione (come la lezione l'ha scritto) e la data; ogni schermata con le
  // righe che ha eseguito, in ogni funzione, la memoria disegnata (SVG,
  // nitida in bianco e nero) e in una tabella; due schermate per foglio
  // dove ci stanno, i fogli numerati; in fondo il codice intero. Viene da
  // un programma a parte guidato fino alla fine (web/lezione.js). Gli
  // indirizzi, come sullo schermo, da quando la lezione li scrive.
  const dispensa = document.getElementById("dispensa");
  const SVG = "http://www.w3.org/2000/svg";
  // Righe di un foglio A4 (7,5 punti), per mettere due schermate insieme.
  const RIGHE_PER_FOGLIO = 80;

  function elemento(nome, classe, testo) {
    const e = document.createElement(nome);
    if (classe) e.className = classe;
    if (testo !== undefined) e.textContent = testo;
    return e;
  }
  function svg(nome, attributi, testo) {
    const e = document.createElementNS(SVG, nome);
    Object.keys(attributi).forEach(function (k) { e.setAttribute(k, attributi[k]); });
    if (testo !== undefined) e.textContent = testo;
    return e;
  }
  function accorcia(testo, quanti) {
    return testo.length <= quanti ? testo : testo.slice(0, quanti - 1) + "\u2026";
  }
  // Sulla carta un indirizzo non si "vede": la lezione non l'ha scritto.
  function per_la_carta(testo) {
    return String(testo).replace(/un indirizzo non ancora visto/g,
      "un indirizzo che la lezione non ha ancora scritto")
      .replace(/^non ancora visto$/, "non ancora scritto dalla lezione");
  }

  // La memoria di una schermata disegnata: ogni gruppo col suo titolo, ogni
  // oggetto una scatola, le frecce a destra.
  let disegni = 0;
  // La larghezza del disegno sulla carta (.foglio .disegno) e la punta di
  // una freccia, in millimetri.
  const LARGO_SULLA_CARTA = 90;
  const PUNTA_SULLA_CARTA = 2.4;
  const CORSIA_SULLA_CARTA = 2.2;
  function disegno(m, numero) {
    const RIGA = 20;
    const DA = 170;
    const LARGA = 240;
    const punta = "punta-carta-" + (++disegni);
    const dove = new Map();
    const parti = [];
    let y = 18;
    parti.push(svg("text", { x: 0, y: 12, "font-weight": "bold" },
      "Com'era la memoria alla schermata " + numero));
    per_ogni_gruppo(m.gruppi, function (g) {
      y += 6;
      parti.push(svg("text", { x: 0, y: y + 12, "font-style": "italic" }, g.titolo));
      y += RIGA;
      per_ogni_disegnato(g, function (o) {
        parti.push(svg("text", { x: 4, y: y + 13 }, accorcia(o.nome, 26)));
        const tratteggiata = o.stato || o.perso || o.reso;
        parti.push(svg("rect", { x: DA, y: y, width: LARGA, height: RIGA - 4, fill: "#ffffff",
                                 stroke: "#000000", "stroke-width": 1,
                                 "stroke-dasharray": tratteggiata ? "3 2" : "none" }));
        const contenuto = o.stato || (o.cella ? o.cella.mostrato : "") || "";
        parti.push(svg("text", { x: DA + 4, y: y + 12 },
          accorcia(per_la_carta((o.perso ? "perso: " : "") + contenuto), 38)));
        const centro = y + (RIGA - 4) / 2;
        (function segna(c) {
          if (!c) return;
          dove.set(c.id, centro);
          (c.figli || []).forEach(segna);
        })(o.cella);
        dove.set(o.chiave, centro);
        y += RIGA;
      }, function (fuori) {
        parti.push(svg("text", { x: 4, y: y + 13, "font-style": "italic" }, fuori));
        y += RIGA;
      });
    }, function (fuori) {
      y += 6;
      parti.push(svg("text", { x: 0, y: y + 12, "font-style": "italic" }, fuori));
      y += RIGA;
    });
    // Ogni freccia nella sua corsia, a più di 2 mm dalla prossima sulla
    // carta: le linee non si toccano. Più frecce fanno il disegno più largo,
    // e sulla carta più piccolo: le corsie si allargano con loro.
    const frecce = m.frecce.filter(function (f) {
      return dove.get(f.da) !== undefined && dove.get(f.a) !== undefined;
    });
    const base = DA + LARGA + 24;
    const resta = LARGO_SULLA_CARTA - CORSIA_SULLA_CARTA * frecce.length;
    const corsia = Math.max(12, resta > 20 ? CORSIA_SULLA_CARTA * base / resta : 12);
    let fuori = DA + LARGA + 10;
    frecce.forEach(function (f) {
      const y1 = dove.get(f.da);
      const y2 = dove.get(f.a);
      fuori += corsia;
      parti.push(svg("path", {
        d: "M " + (DA + LARGA) + " " + y1 + " C " + fuori + " " + y1 + ", " + fuori + " " + y2 +
          ", " + (DA + LARGA + 2) + " " + y2,
        fill: "none", stroke: "#000000", "stroke-width": f.percorso ? 2.2 : 1.2,
        "stroke-dasharray": f.riferimento ? "2 2" : "none", "marker-end": "url(#" + punta + ")",
      }));
    });
    const larghezza = fuori + 14;
    const disegnato = svg("svg", { class: "disegno", width: larghezza, height: y + 4,
                                   viewBox: "0 0 " + larghezza + " " + (y + 4),
                                   "font-family": "DejaVu Sans Mono, monospace", "font-size": 11,
                                   role: "img",
                                   "aria-label": "Com'era la memoria alla schermata " + numero });
    const defs = svg("defs", {});
    // Sulla carta il disegno è largo al più LARGO_SULLA_CARTA mm: la punta,
    // nelle unità del disegno, è grande almeno PUNTA_SULLA_CARTA mm.
    const lato = Math.ceil(PUNTA_SULLA_CARTA * larghezza / LARGO_SULLA_CARTA * 10) / 10;
    const marker = svg("marker", { id: punta, viewBox: "0 0 10 10", refX: 9, refY: 5,
                                   markerWidth: lato, markerHeight: lato,
                                   markerUnits: "userSpaceOnUse",
                                   orient: "auto-start-reverse" });
    marker.appendChild(svg("path", { d: "M 0 0 L 10 5 L 0 10 z", fill: "#000000" }));
    defs.appendChild(marker);
    disegnato.appendChild(defs);
    parti.forEach(function (p) { disegnato.appendChild(p); });
    return disegnato;
  }

  // Le righe eseguite, funzione per funzione: la riga che la dichiara, poi
  // le righe segnate; tra due gruppi lontani, "...".
  const funzione_della_riga = new Map();
  (lezione.siti || []).forEach(function (s) { funzione_della_riga.set(s.da, s.funzione); });
  function righe_eseguite(eseguite) {
    const passo = elemento("pre", "passo");
    const numeri = Array.from(eseguite).sort(function (a, b) { return a - b; });
    let ultima = null;
    let funzione = null;
    function scrivi(r, segnata) {
      passo.appendChild(elemento("span", segnata ? "eseguita" : "",
        String(r).padStart(4) + (segnata ? " \u25b8 " : "   ") + righe[r - 1] + "\n"));
    }
    numeri.forEach(function (r) {
      const f = funzione_della_riga.get(r);
      const dichiarata = f !== undefined && lezione.funzioni[f] ? lezione.funzioni[f].riga : null;
      if (f !== funzione && dichiarata && dichiarata < r && !eseguite.has(dichiarata)) {
        if (ultima !== null) passo.appendChild(elemento("span", "", "     ...\n"));
        scrivi(dichiarata, false);
        ultima = dichiarata;
      }
      funzione = f;
      if (ultima !== null && r - ultima > 3) passo.appendChild(elemento("span", "", "     ...\n"));
      else if (ultima !== null) for (let x = ultima + 1; x < r; x++) scrivi(x, false);
      scrivi(r, true);
      ultima = r;
    });
    return passo;
  }

  function componi_dispensa(schermate) {
    const sullo_schermo = visti;
    visti = new Set();
    dispensa.textContent = "";
    // Il titolo: le prime righe che la lezione scrive, com'erano.
    const prime = schermate.length ? schermate[0].testo.split("\n")
      .map(function (r) { return r.replace(/\s+/g, " ").trim(); })
      .filter(function (r) { return r; }).slice(0, 2) : [];
    const testata = elemento("header", "testata");
    testata.appendChild(elemento("h1", "", prime.join(" \u2014 ") || "La lezione"));
    testata.appendChild(elemento("p", "", "Stampata il " +
      new Date().toLocaleDateString("it-IT", { day: "numeric", month: "long", year: "numeric" }) +
      ". Per ogni schermata: quel che il terminale mostrava, le righe del codice che ha " +
      "eseguito (\u25b8), la memoria disegnata e in una tabella."));
    const blocchi = schermate.map(function (s, i) {
      (s.testo.match(/0x[0-9a-f]+/g) || []).forEach(function (t) { visti.add(t); });
      const m = calcola(s.fotografia);
      const blocco = elemento("section", "schermata");
      blocco.appendChild(elemento("h2", "", "Schermata " + (i + 1)));
      // Le righe vuote una dopo l'altra, sulla carta, una sola.
      const schermo = elemento("pre", "schermo", s.testo.replace(/\s+$/, "")
        .replace(/^\s*\n/, "").replace(/\n[ \t]*\n(?:[ \t]*\n)+/g, "\n\n"));
      const passo = righe_eseguite(m.eseguite);
      const disegnata = disegno(m, i + 1);
      const tabella = document.createElement("table");
      tabella.appendChild(riga_di_tabella(["Nome", "Tipo", "Indirizzo", "Contenuto"]));
      const fuori = function (testo) {
        tabella.appendChild(riga_di_tabella(["", "", "", testo]));
      };
      per_ogni_gruppo(m.gruppi, function (g) {
        per_ogni_disegnato(g, function (o) {
          tabella.appendChild(riga_di_tabella(o.voce.map(per_la_carta)));
        }, fuori);
      }, fuori);
      const cammini = document.createElement("ul");
      m.cammini.forEach(function (testo) { cammini.appendChild(elemento("li", "", per_la_carta(testo))); });
      blocco.append(schermo, passo, disegnata, tabella, cammini);
      return blocco;
    });
    // Quanto è alta ogni schermata stampata: misurata fuori vista, come
    // sulla carta (un foglio A4 senza i margini è alto 273 mm).
    dispensa.classList.add("misura");
    const prova = elemento("section", "foglio");
    prova.appendChild(testata);
    blocchi.forEach(function (b) { prova.appendChild(b); });
    dispensa.appendChild(prova);
    const millimetro = prova.getBoundingClientRect().width / 186 || 3.78;
    const pagina = 273 * millimetro - 40;
    const alte = blocchi.map(function (b) { return b.getBoundingClientRect().height + 4 * millimetro; });
    const alta_testata = testata.getBoundingClientRect().height;
    dispensa.removeChild(prova);
    dispensa.classList.remove("misura");
    // I fogli: due schermate insieme se ci stanno.
    const fogli = [];
    let occupato = 0;
    blocchi.forEach(function (b, i) {
      const ultimo = fogli[fogli.length - 1];
      if (ultimo && ultimo.length === 1 && occupato + alte[i] <= pagina) {
        ultimo.push(b);
      } else {
        fogli.push([b]);
        occupato = (fogli.length === 1 ? alta_testata : 0);
      }
      occupato += alte[i];
    });
    // In fondo il codice intero, a fogli, ognuno col suo numero.
    const per_foglio = RIGHE_PER_FOGLIO - 4;
    const pezzi = [];
    for (let i = 0; i < righe.length; i += per_foglio) pezzi.push(righe.slice(i, i + per_foglio));
    const quanti = fogli.length + pezzi.length;
    function numera(foglio, numero) {
      foglio.appendChild(elemento("p", "numero-foglio", "Pagina " + numero + " di " + quanti));
      dispensa.appendChild(foglio);
    }
    fogli.forEach(function (f, i) {
      const foglio = elemento("section", "foglio");
      if (i === 0) foglio.appendChild(testata);
      f.forEach(function (b) { foglio.appendChild(b); });
      numera(foglio, i + 1);
    });
    pezzi.forEach(function (pezzo, i) {
      const foglio = elemento("section", "foglio" + (i === pezzi.length - 1 ? " ultimo" : ""));
      if (i === 0) foglio.appendChild(elemento("h2", "", "Il codice della lezione"));
      foglio.appendChild(elemento("pre", "", pezzo.map(function (r, k) {
        return String(i * per_foglio + k + 1).padStart(4) + "  " + r;
      }).join("\n")));
      numera(foglio, fogli.length + i + 1);
    });
    visti = sullo_schermo;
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

  // Le frecce: dal contenuto di un puntatore alla scatola a cui punta.
  // Quante corsie a destra delle scatole, una per freccia, prima di
  // ricominciare dalla prima.
  const CORSIE = 24;
  function disegna_frecce() {
    while (frecce.lastChild && frecce.lastChild.tagName !== "defs") frecce.removeChild(frecce.lastChild);
    if (memoria.hidden) return;
    const base = scatole.parentNode.getBoundingClientRect();
    frecce.setAttribute("width", Math.ceil(base.width));
    frecce.setAttribute("height", Math.ceil(base.height));
    // Tratti e punte crescono col carattere della memoria: si leggono dal
    // fondo dell'aula (le punte sono 5 volte il tratto).
    const carattere = parseFloat(getComputedStyle(scatole).fontSize) || 16;
    const tratto = Math.max(2, carattere / 6);
    // Ogni cella per il suo id, in un passo solo; poi tutte le misure, e
    // solo alla fine le frecce nella pagina: con migliaia di blocchi, una
    // ricerca e un nuovo calcolo della pagina per freccia la fermerebbero.
    const per_id = new Map();
    scatole.querySelectorAll("[data-id]").forEach(function (e) {
      if (!e.classList.contains("scatola") && !per_id.has(e.dataset.id)) per_id.set(e.dataset.id, e);
    });
    scatole.querySelectorAll(".scatola[data-id]").forEach(function (e) {
      const contenuto = e.querySelector(".contenuto");
      if (contenuto && !per_id.has(e.dataset.id)) per_id.set(e.dataset.id, contenuto);
    });
    const misure = [];
    collegamenti.forEach(function (c) {
      const da = per_id.get(c.da);
      const a = per_id.get(c.a);
      if (!da || !a) return;
      const scatola = da.closest(".scatola") || da;
      misure.push({ c: c, r1: da.getBoundingClientRect(), r2: a.getBoundingClientRect(),
                    destra: scatola.getBoundingClientRect().right,
                    in_array: a.classList.contains("elemento") || Boolean(a.closest(".elemento")) });
    });
    const nuove = document.createDocumentFragment();
    misure.forEach(function (m, k) {
      const c = m.c;
      const r1 = m.r1;
      const r2 = m.r2;
      // Esce a destra della sua scatola, all'altezza del puntatore; entra
      // dall'alto in un elemento di un array (gli altri gli stanno
      // accanto), da destra in ogni altra cosa: una punta non copre mai la
      // coda di un'altra freccia, e nessuna passa sopra un valore. Le
      // corsie a destra sono al più CORSIE: poi ricominciano.
      const x1 = Math.max(r1.right, m.destra) - base.left;
      const y1 = r1.top + r1.height * 0.72 - base.top;
      const spostamento = carattere * 0.8 * (k % CORSIE + 1);
      const fuori = Math.max(x1, r2.right - base.left) + carattere * 0.6 + spostamento;
      let fine;
      if (m.in_array) {
        const x2 = r2.left + r2.width / 2 - base.left;
        const y2 = r2.top - base.top - 1;
        fine = fuori + " " + y1 + ", " + x2 + " " + (y2 - 3 * carattere) + ", " + x2 + " " + y2;
      } else {
        const x2 = r2.right - base.left;
        const y2 = r2.top + r2.height * 0.25 - base.top;
        fine = fuori + " " + y1 + ", " + fuori + " " + y2 + ", " + (x2 + 2) + " " + y2;
      }
      const freccia = document.createElementNS("http://www.w3.org/2000/svg", "path");
      freccia.setAttribute("d", "M " + x1 + " " + y1 + " C " + fine);
      freccia.style.strokeWidth = (c.percorso ? tratto * 1.4 : tratto) + "px";
      freccia.setAttribute("class", "freccia" + (c.percorso ? " percorso" : ""));
      freccia.setAttribute("marker-end", c.percorso ? "url(#punta-percorso)" : "url(#punta)");
      freccia.dataset.da = c.da_nome;
      freccia.dataset.a = c.a_nome;
      if (c.riferimento) freccia.classList.add("riferimento");
      nuove.appendChild(freccia);
    });
    frecce.appendChild(nuove);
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
    osservatore.observe(sorgente);
    osservatore.observe(document.getElementById("aula"));
  }
  window.addEventListener("resize", disegna_frecce);

  // Prima della prima pausa: le variabili ci sono, nessuna ancora viva.
  disegna(null);
  // Il numero della schermata, accanto al titolo del codice: "guardate la
  // schermata 4".
  const numero_schermata = document.getElementById("numero-schermata");
  let pause = 0;
  // Ogni schermata vista, com'era: la fotografia e gli indirizzi che il
  // terminale aveva scritto fin lì; e quella di adesso.
  const viste = [];
  let adesso = null;
  function scrivi_numero(numero, passata) {
    numero_schermata.textContent = numero ? "\u2014 schermata " + numero +
      (passata ? " (gi\u00e0 vista)" : "") : "";
  }
  // Ricomincia: tutto da capo, salvo i pannelli che l'insegnante ha scelto.
  window.lezione.ascolta("inizio", function () {
    pause = 0;
    viste.length = 0;
    adesso = null;
    prima_di_adesso = null;
    scrivi_numero(0);
    visti.clear();
    parola = "";
    disegna(null);
  });
  // Il programma si è fermato: la memoria e le righe di quel momento.
  // Quel che la schermata di adesso ha cambiato si vede rispetto a quella
  // prima.
  let prima_di_adesso = null;
  window.lezione.ascolta("fine", function (fine) {
    if (!fine.fotografia) return;
    adesso = fine.fotografia;
    prima_di_adesso = viste[viste.length - 1] || null;
    // Si è fermato nella schermata dopo l'ultima pausa: è quella.
    scrivi_numero(pause + 1);
    disegna(adesso, prima_di_adesso);
  });
  window.lezione.ascolta("pausa", function (foto) {
    pause++;
    prima_di_adesso = viste[viste.length - 1] || null;
    viste.push({ foto: foto, visti: new Set(visti) });
    adesso = foto;
    scrivi_numero(pause);
    if (foto) disegna(foto, prima_di_adesso);
  });
  // Una schermata già vista (web/lezione.js): la sua memoria e le sue righe,
  // con gli indirizzi di allora; null, di nuovo quella di adesso.
  // Un passo (web/lezione.js): la memoria subito dopo la sua istruzione,
  // con gli indirizzi che il terminale aveva scritto fin lì, e quel che ha
  // cambiato rispetto al passo prima; detto una volta ai lettori di schermo.
  window.lezione.ascolta("passo", function (p) {
    const di_adesso = visti;
    visti = new Set();
    raccogli(p.scritto, visti, "");
    numero_schermata.textContent = "\u2014 schermata " + p.schermata + ", passo " + p.passo +
      " di " + p.di;
    const fatto = disegna(p.fotografia, { foto: p.prima, visti: visti }, { riga: p.riga });
    visti = di_adesso;
    const nomi = [];
    if (fatto) {
      fatto.modello.oggetti.forEach(function (o) {
        if (fatto.cambiati.cambiati.has(o.chiave)) nomi.push(o.nome);
      });
      fatto.cambiati.tolti.forEach(function (n) { nomi.push(n + " (non c'è più)"); });
    }
    const istruzione = p.riga && righe[p.riga - 1] ? righe[p.riga - 1].trim() : "";
    window.lezione.annuncia("riga " + p.riga + (istruzione ? ", " + istruzione : "") + ": " +
      (nomi.length ? "cambia " + nomi.join(", ") : "non cambia la memoria") + ".");
  });
  window.lezione.ascolta("rivista", function (numero) {
    const vista = numero === null ? null : viste[numero];
    if (!vista) {
      scrivi_numero(pause);
      disegna(adesso, prima_di_adesso);
      return;
    }
    const di_adesso = visti;
    visti = vista.visti;
    scrivi_numero(numero + 1, true);
    disegna(vista.foto, viste[numero - 1] || null);
    visti = di_adesso;
  });
})();
