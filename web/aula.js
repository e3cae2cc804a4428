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

  // La chiamata che sta eseguendo (l'ultima) in vista, se la memoria
  // scorre: è lì che la schermata di adesso ha lavorato.
  function mostra_chiamata() {
    const chiamate = scatole.querySelectorAll(".gruppo.chiamata");
    const ultima = chiamate[chiamate.length - 1];
    if (!ultima || memoria.hidden || chiamate.length < 2) return;
    const sopra = ultima.getBoundingClientRect().top - memoria.getBoundingClientRect().top;
    if (sopra < 0 || sopra + 40 > memoria.clientHeight) memoria.scrollTop += sopra - 4;
  }

  // Le righe segnate in vista, nel riquadro del codice e non nella pagina.
  // Se non ci stanno tutte, la riga dove la lezione è adesso e quelle
  // segnate subito sopra (una funzione chiamata prima, più su nel file, no).
  let riga_adesso = null;
  function mostra_righe() {
    const prima = sorgente.querySelector(".eseguita");
    if (!prima || codice.hidden) return;
    let adesso = riga_adesso && elementi_riga[riga_adesso - 1];
    if (!adesso || !adesso.classList.contains("eseguita")) adesso = prima;
    let inizio = adesso;
    while (inizio.previousSibling && inizio.previousSibling.classList.contains("eseguita")) {
      inizio = inizio.previousSibling;
    }
    const riquadro = sorgente.getBoundingClientRect();
    const alto = inizio.getBoundingClientRect().top - riquadro.top - 8;
    const basso = adesso.getBoundingClientRect().bottom - riquadro.top;
    sorgente.scrollTop += basso - alto <= sorgente.clientHeight - 16 ? alto
      : basso - sorgente.clientHeight + 8;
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

  function disegna(foto) {
    const m = calcola(foto);
    riga_adesso = m.riga_adesso;
    segna_righe(m.eseguite);
    collegamenti = m.frecce;

    scatole.textContent = "";
    in_parole.textContent = "";
    m.gruppi.forEach(function (g) {
      const gruppo = document.createElement("div");
      gruppo.className = "gruppo" + (g.funzione ? " chiamata" : "");
      const titolo = document.createElement("h3");
      titolo.textContent = g.titolo + (g.riga ? " \u2014 riga " + g.riga : "");
      gruppo.appendChild(titolo);
      g.oggetti.forEach(function (o) {
        const scatola = document.createElement("div");
        scatola.className = "scatola" + (o.reso ? " reso" : "") + (o.perso ? " perso" : "");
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
        const indirizzo = document.createElement("span");
        indirizzo.className = "indirizzo";
        indirizzo.textContent = (o.perso ? "perso: nessun puntatore lo raggiunge. " : "") +
          (o.blocco ? "(" + o.dove + ") " : "") +
          (o.stato && !o.blocco ? "" : o.noto ? "&" + o.nome_semplice + " = " + o.noto
            : "indirizzo non ancora visto");
        scatola.append(nome, tipo, contenuto, indirizzo);
        gruppo.appendChild(scatola);
        const voce = riga_di_tabella(o.voce);
        voce.dataset.nome = o.nome;
        in_parole.appendChild(voce);
      });
      scatole.appendChild(gruppo);
    });

    mostra_chiamata();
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
    const sullo_schermo = visti;
    visti = new Set();
    dispensa.textContent = "";
    schermate.forEach(function (s, i) {
      (s.testo.match(/0x[0-9a-f]+/g) || []).forEach(function (t) { visti.add(t); });
      const m = calcola(s.fotografia);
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
      m.oggetti.forEach(function (o) { tabella.appendChild(riga_di_tabella(o.voce)); });
      const cammini = document.createElement("ul");
      m.cammini.forEach(function (testo) {
        const voce = document.createElement("li");
        voce.textContent = testo;
        cammini.appendChild(voce);
      });
      foglio.append(titolo, schermo, passo, tabella, cammini);
      dispensa.appendChild(foglio);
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
    let spostamento = 0;
    function trova(id) {
      return scatole.querySelector('[data-id="' + id + '"]:not(.scatola)') ||
        scatole.querySelector('.scatola[data-id="' + id + '"] .contenuto');
    }
    collegamenti.forEach(function (c) {
      const da = trova(c.da);
      const a = trova(c.a);
      if (!da || !a) return;
      const r1 = da.getBoundingClientRect();
      const r2 = a.getBoundingClientRect();
      // Esce a destra della sua scatola, all'altezza del puntatore; entra
      // dall'alto in un elemento di un array (gli altri gli stanno
      // accanto), da destra in ogni altra cosa: una punta non copre mai la
      // coda di un'altra freccia, e nessuna passa sopra un valore.
      const scatola = da.closest(".scatola") || da;
      const x1 = Math.max(r1.right, scatola.getBoundingClientRect().right) - base.left;
      const y1 = r1.top + r1.height * 0.72 - base.top;
      spostamento += carattere * 0.8;
      const fuori = Math.max(x1, r2.right - base.left) + carattere * 0.6 + spostamento;
      let fine;
      if (a.classList.contains("elemento") || a.closest(".elemento")) {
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
    scrivi_numero(0);
    visti.clear();
    parola = "";
    disegna(null);
  });
  // Il programma si è fermato: la memoria e le righe di quel momento.
  window.lezione.ascolta("fine", function (fine) {
    if (!fine.fotografia) return;
    adesso = fine.fotografia;
    disegna(adesso);
  });
  window.lezione.ascolta("pausa", function (foto) {
    pause++;
    viste.push({ foto: foto, visti: new Set(visti) });
    adesso = foto;
    scrivi_numero(pause);
    if (foto) disegna(foto);
  });
  // Una schermata già vista (web/lezione.js): la sua memoria e le sue righe,
  // con gli indirizzi di allora; null, di nuovo quella di adesso.
  window.lezione.ascolta("rivista", function (numero) {
    const vista = numero === null ? null : viste[numero];
    if (!vista) {
      scrivi_numero(pause);
      disegna(adesso);
      return;
    }
    const di_adesso = visti;
    visti = vista.visti;
    scrivi_numero(numero + 1, true);
    disegna(vista.foto);
    visti = di_adesso;
  });
})();
