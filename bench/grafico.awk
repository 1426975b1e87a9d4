# Draws the bench's plot as a small SVG, from the points scripts/bench collects:
#
#   historia <days> <case> <p50 ms> <p99 ms>     cost against the history loaded (days)
#   estacoes <plant> <stations> <p50 ms> <p99 ms>  a recording against stations at once
#
# Left: p50 of each case against the days of history, log scale. Right: the recording's p50
# (solid) and p99 (dashed) against the stations recording at once, per plant.
#
#   awk -F '\t' -f bench/grafico.awk pontos.tsv > desempenho.svg
BEGIN {
  W = 820; H = 340
  # panels: x0, y0 (top), width, height
  lx = 60; ly = 40; lw = 320; lh = 240
  rx = 480; ry = 40; rw = 300; rh = 240
  ncores = split("#1f77b4 #d62728 #2ca02c #9467bd #ff7f0e #8c564b", cores, " ")
  rotulo["gravacao"] = "gravação (F9→commit)"
  rotulo["leitura"] = "leitura do crachá"
  rotulo["abertura"] = "abertura da tela"
  rotulo["etiqueta"] = "etiqueta (3 peças)"
  rotulo["gravacao_minima"] = "transação mínima"
}
$1 == "historia" {
  d = $2 + 0; c = $3
  if (!(c in idx)) { idx[c] = ++ncasos; caso[ncasos] = c }
  v[c, d] = $4 + 0
  if (!(d in temDia)) { temDia[d] = 1; dias[++ndias] = d }
  if (d > maxd) maxd = d
  next
}
$1 == "estacoes" {
  p = $2; n = $3 + 0
  if (!(p in pidx)) { pidx[p] = ++nplantas; planta[nplantas] = p }
  e50[p, n] = $4 + 0; e99[p, n] = $5 + 0
  if ($5 + 0 > maxe) maxe = $5 + 0
  next
}
function ylog(ms) { if (ms < 0.1) ms = 0.1; return ly + lh - (log(ms) / log(10) - lmin) / (lmax - lmin) * lh }
function xdia(d) { return lx + (maxd > 0 ? d / maxd : 0) * lw }
function xest(n) { return rx + (log(n) / log(2)) / 3 * rw }
function yest(ms) { return ry + rh - ms / emax * rh }
function texto(x, y, t, ancora, tam) {
  printf "<text x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" text-anchor=\"%s\">%s</text>\n", x, y, tam ? tam : 11, ancora ? ancora : "start", t
}
END {
  # days in order
  for (i = 1; i <= ndias; i++) for (j = i + 1; j <= ndias; j++) if (dias[j] < dias[i]) { t = dias[i]; dias[i] = dias[j]; dias[j] = t }
  lmin = -1; lmax = 3  # 0.1 ms .. 1000 ms
  emax = 10
  while (emax < maxe * 1.1) emax = emax < 50 ? emax + 10 : emax + 50
  printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\">\n", W, H
  printf "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", W, H
  # left panel
  texto(lx + lw / 2, 22, "p50 (ms, escala log) × dias de histórico", "middle", 13)
  printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#999\"/>\n", lx, ly, lw, lh
  for (e = -1; e <= 3; e++) {
    y = ylog(10 ^ e)
    printf "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", lx, y, lx + lw, y
    texto(lx - 6, y + 4, 10 ^ e, "end")
  }
  for (i = 1; i <= ndias; i++) texto(xdia(dias[i]), ly + lh + 16, dias[i], "middle")
  texto(lx + lw / 2, ly + lh + 34, "dias de abate antes do dia da demonstração", "middle")
  for (k = 1; k <= ncasos; k++) {
    c = caso[k]; cor = cores[(k - 1) % ncores + 1]; pts = ""
    for (i = 1; i <= ndias; i++) if ((c, dias[i]) in v) {
      pts = pts sprintf("%.1f,%.1f ", xdia(dias[i]), ylog(v[c, dias[i]]))
      printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", xdia(dias[i]), ylog(v[c, dias[i]]), cor
    }
    printf "<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n", pts, cor
    texto(lx + 8, ly + 14 + 14 * (k - 1), "<tspan fill=\"" cor "\">━</tspan> " (c in rotulo ? rotulo[c] : c))
  }
  # right panel
  texto(rx + rw / 2, 22, "gravação (ms) × estações gravando juntas", "middle", 13)
  printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#999\"/>\n", rx, ry, rw, rh
  for (t = 0; t <= emax; t += emax / 5) {
    y = yest(t)
    printf "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", rx, y, rx + rw, y
    texto(rx - 6, y + 4, t, "end")
  }
  for (n = 1; n <= 8; n *= 2) texto(xest(n), ry + rh + 16, n, "middle")
  texto(rx + rw / 2, ry + rh + 34, "estações (processos), cada uma com seu ritmo", "middle")
  for (k = 1; k <= nplantas; k++) {
    p = planta[k]; cor = cores[(k - 1) % ncores + 1]; p50 = ""; p99 = ""
    for (n = 1; n <= 8; n *= 2) if ((p, n) in e50) {
      p50 = p50 sprintf("%.1f,%.1f ", xest(n), yest(e50[p, n]))
      p99 = p99 sprintf("%.1f,%.1f ", xest(n), yest(e99[p, n]))
    }
    printf "<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n", p50, cor
    printf "<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\" stroke-dasharray=\"5,4\"/>\n", p99, cor
    texto(rx + 8, ry + 14 + 14 * (k - 1), "<tspan fill=\"" cor "\">━</tspan> " p " (p50; tracejado p99)")
  }
  print "</svg>"
}
