// La vista per la classe, accanto al terminale: il codice della lezione
// (src/main.cpp, messo nella pagina quando la si compone) con i passi della
// schermata di adesso segnati, e la memoria disegnata come scatole e frecce.
// Ogni numero viene da quel che il programma scrive: niente è calcolato una
// seconda volta, così il disegno e il terminale non possono dire cose diverse.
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

  let schermata = 0;
  let riga_in_corso = "";

  // Il codice, diviso nei passi delle schermate: ogni passo va dalla pausa
  // prima alla pausa dopo; il primo comincia dalle dichiarazioni, l'ultimo
  // finisce col return.
  const righe = document.getElementById("sorgente-lezione").textContent
    .replace(/^\n/, "").replace(/\n$/, "").split("\n");
  const inizio_main = righe.findIndex(function (r) { return /\bint\s+main\s*\(/.test(r); });
  const pause = [];
  righe.forEach(function (r, i) {
    if (i > inizio_main && /comando_console\("pause"\)/.test(r)) pause.push(i);
  });
  const dichiarazioni = righe.findIndex(function (r, i) {
    return i > inizio_main && /^\s*int\b/.test(r);
  });
  const ritorno = righe.findIndex(function (r, i) {
    return i > pause[pause.length - 1] && /^\s*return\b/.test(r);
  });
  const passi = pause.map(function (fine, k) {
    return { da: k === 0 ? dichiarazioni : pause[k - 1] + 1,
             a: k === pause.length - 1 && ritorno >= 0 ? ritorno : fine };
  });

  const blocchi = [];
  let riga = 0;
  function aggiungi_righe(da, a, classe) {
    if (da > a) return null;
    const blocco = document.createElement("div");
    blocco.className = classe;
    blocco.textContent = righe.slice(da, a + 1).join("\n");
    sorgente.appendChild(blocco);
    return blocco;
  }
  passi.forEach(function (passo) {
    aggiungi_righe(riga, passo.da - 1, "fuori");
    blocchi.push(aggiungi_righe(passo.da, passo.a, "passo"));
    riga = passo.a + 1;
  });
  aggiungi_righe(riga, righe.length - 1, "fuori");

  function segna_passo(schermata) {
    blocchi.forEach(function (b, i) {
      if (i === schermata - 1) b.setAttribute("aria-current", "step");
      else b.removeAttribute("aria-current");
    });
    const b = blocchi[schermata - 1];
    if (b && !codice.hidden) {
      // Il passo in vista, nel riquadro del codice e non nella pagina.
      sorgente.scrollTop += b.getBoundingClientRect().top - sorgente.getBoundingClientRect().top - 8;
    }
  }

  // La memoria, da quel che la lezione ha scritto finora.
  const variabili = [];
  function variabile(nome) {
    return variabili.find(function (v) { return v.nome === nome; });
  }
  let percorsi_visti = [];

  function leggi_riga(testo) {
    const t = testo.replace(/\t/g, " ").trim();
    let m;
    if ((m = /^int (\**)(\w+) = (.+);$/.exec(t))) {
      if (!variabile(m[2])) {
        variabili.push({ nome: m[2], tipo: "int" + (m[1] ? " " + m[1] : ""),
                         indirizzo: null, contenuto: m[3], punta_a: null });
      }
    } else if ((m = /^contenuto iniziale (\w+) = (\S+)$/.exec(t))) {
      if (variabile(m[1])) variabile(m[1]).contenuto = m[2];
    } else if ((m = /^indirizzo &(\w+) = (\S+)$/.exec(t))) {
      if (variabile(m[1])) variabile(m[1]).indirizzo = m[2];
    } else if ((m = /^(\w+) = &(\w+);$/.exec(t))) {
      const v = variabile(m[1]);
      const a = variabile(m[2]);
      if (v && a) {
        v.punta_a = a.nome;
        v.contenuto = a.indirizzo;
      }
    } else if ((m = /^contenuto variabile tramite (\*+)(\w+) = (\S+)$/.exec(t))) {
      const cammino = [m[2]];
      for (let i = 0; i < m[1].length; i++) {
        const v = variabile(cammino[cammino.length - 1]);
        if (!v || !v.punta_a) break;
        cammino.push(v.punta_a);
      }
      percorsi_visti.push({ espressione: m[1] + m[2], cammino: cammino, valore: m[3] });
    } else if ((m = /^contenuto (\w+) = (\S+)$/.exec(t))) {
      const v = variabile(m[1]);
      if (v) {
        v.contenuto = m[2];
        const a = variabili.find(function (w) { return w.indirizzo === m[2]; });
        if (a && v.tipo !== "int") v.punta_a = a.nome;
      }
    } else {
      return false;
    }
    return true;
  }

  function in_ordine() {
    // Nell'ordine degli indirizzi, appena la lezione li ha mostrati.
    const tutti_noti = variabili.every(function (v) { return v.indirizzo; });
    if (!tutti_noti) return variabili.slice();
    return variabili.slice().sort(function (a, b) {
      const x = BigInt(a.indirizzo);
      const y = BigInt(b.indirizzo);
      return x < y ? -1 : x > y ? 1 : 0;
    });
  }

  function nullo(v) {
    return v.tipo !== "int" && (v.contenuto === "0" || v.contenuto === "NULL");
  }

  function disegna() {
    const ordinate = in_ordine();
    scatole.textContent = "";
    in_parole.textContent = "";
    ordinate.forEach(function (v) {
      const scatola = document.createElement("div");
      scatola.className = "scatola";
      scatola.dataset.nome = v.nome;
      const nome = document.createElement("span");
      nome.className = "nome";
      nome.textContent = v.nome;
      const tipo = document.createElement("span");
      tipo.className = "tipo";
      tipo.textContent = v.tipo;
      const indirizzo = document.createElement("span");
      indirizzo.className = "indirizzo";
      indirizzo.textContent = v.indirizzo ? "&" + v.nome + " = " + v.indirizzo : "indirizzo non ancora visto";
      const contenuto = document.createElement("span");
      contenuto.className = "contenuto" + (nullo(v) ? " nullo" : "");
      contenuto.textContent = v.contenuto === null ? "" : v.contenuto;
      if (nullo(v)) contenuto.title = "puntatore nullo";
      scatola.append(nome, tipo, contenuto, indirizzo);
      scatole.appendChild(scatola);

      const voce = document.createElement("tr");
      voce.dataset.nome = v.nome;
      [v.nome, v.tipo, v.indirizzo || "non ancora visto",
       v.contenuto === null ? "" : v.contenuto +
         (nullo(v) ? " (puntatore nullo)" : v.punta_a ? " (l'indirizzo di " + v.punta_a + ")" : "")]
        .forEach(function (testo) {
          const cella = document.createElement("td");
          cella.textContent = testo;
          voce.appendChild(cella);
        });
      in_parole.appendChild(voce);
    });
    percorsi.textContent = "";
    percorsi_visti.forEach(function (p) {
      const voce = document.createElement("li");
      voce.textContent = p.espressione + ": " + p.cammino.join(" \u2192 ") + " = " + p.valore;
      percorsi.appendChild(voce);
    });
    disegna_frecce();
  }

  // Le frecce: dal contenuto di un puntatore alla scatola a cui punta.
  function disegna_frecce() {
    while (frecce.lastChild && frecce.lastChild.tagName !== "defs") frecce.removeChild(frecce.lastChild);
    if (memoria.hidden) return;
    const base = scatole.parentNode.getBoundingClientRect();
    frecce.setAttribute("width", Math.ceil(base.width));
    frecce.setAttribute("height", Math.ceil(base.height));
    const sul_percorso = new Set();
    percorsi_visti.forEach(function (p) {
      for (let i = 0; i + 1 < p.cammino.length; i++) sul_percorso.add(p.cammino[i] + ">" + p.cammino[i + 1]);
    });
    let spostamento = 0;
    variabili.forEach(function (v) {
      if (!v.punta_a) return;
      const da = scatole.querySelector('.scatola[data-nome="' + v.nome + '"] .contenuto');
      const a = scatole.querySelector('.scatola[data-nome="' + v.punta_a + '"]');
      if (!da || !a) return;
      const r1 = da.getBoundingClientRect();
      const r2 = a.getBoundingClientRect();
      const x1 = r1.right - base.left;
      const y1 = r1.top + r1.height / 2 - base.top;
      const x2 = r2.right - base.left;
      const y2 = r2.top + r2.height / 2 - base.top;
      spostamento += 14;
      const fuori = Math.max(x1, x2) + 10 + spostamento;
      const freccia = document.createElementNS("http://www.w3.org/2000/svg", "path");
      freccia.setAttribute("d", "M " + x1 + " " + y1 + " C " + fuori + " " + y1 + ", " +
        fuori + " " + y2 + ", " + (x2 + 2) + " " + y2);
      freccia.setAttribute("class", "freccia" + (sul_percorso.has(v.nome + ">" + v.punta_a) ? " percorso" : ""));
      freccia.setAttribute("marker-end", "url(#punta)");
      freccia.dataset.da = v.nome;
      freccia.dataset.a = v.punta_a;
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
      // Il terminale si riadatta da sé (osserva i pannelli); le frecce si
      // ridisegnano.
      disegna_frecce();
      segna_passo(schermata);
      if (evento.detail > 0) window.lezione.tastiera();
    });
  });
  // Le frecce seguono le scatole quando la pagina cambia (la finestra, il
  // carattere del terminale, un pannello).
  if (window.ResizeObserver) {
    const osservatore = new ResizeObserver(function () { disegna_frecce(); });
    osservatore.observe(scatole);
    osservatore.observe(document.getElementById("aula"));
  }
  window.addEventListener("resize", disegna_frecce);

  disegna();
  // Il terminale è stato pulito: comincia una schermata.
  window.lezione.ascolta("pulito", function () {
    schermata++;
    riga_in_corso = "";
    segna_passo(schermata);
  });
  // Un byte dello standard output: ogni riga finita si legge.
  window.lezione.ascolta("byte", function (b) {
    if (b === 10) {
      if (leggi_riga(riga_in_corso)) disegna();
      riga_in_corso = "";
    } else {
      riga_in_corso += String.fromCharCode(b);
    }
  });
})();
