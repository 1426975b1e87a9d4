# The demo's running line, sourced by scripts/demo (bash).
#
# linha_preparar   points the demo plant at a traceability simulator of its own and turns the
#                  classification workstation's serial reader on (korva-line-sim's pty as COM1);
# linha_roteiro    writes the stream of reader packets: the day's halves still to classify, in
#                  order, mixed with what a kill floor also sends (a label of another day, an
#                  unknown badge, a half read twice, a command code), paced at the beat, and
#                  XALTS at the end, which closes the station; the line's scale (linha_pesar)
#                  weighs each carcass before its first half is read;
# linha_resumo     prints what the run did: halves classified, messages shown, labels written
#                  (with $linha_previa 1, their pictures: linha_previas), requests the
#                  simulator received;
# linha_encerrar   stops what linha_preparar started and gives the workstation its reader back
#                  (linha_devolver_leitor); returns 1, having said why, when that fails.
#
# And, for scripts/demo with or without the line:
# linha_proximas_leituras  the halves the station expects next, as the demo's order goes;
# linha_devolver_leitor    gives the workstation the reader it had before a line run that did not
#                          end (its value is kept in $demo_dir/linha-leitor until given back).
#
# Needs from scripts/demo: build, demo_dir, the cluster's socket folder and port (run, port) and
# the superuser's password in $senha_superusuario (never exported to the station). The database
# is korva_demo unless $linha_banco names another one.

linha_psql() {
  PGHOST=$run PGPORT=$port PGUSER=postgres PGPASSWORD=$senha_superusuario \
    psql -X -q -d "${linha_banco:-korva_demo}" -v ON_ERROR_STOP=1 "$@"
}

linha_preparar() {
  linha_classificadas_antes=""
  linha_dir="$demo_dir/linha"
  rm -rf "$linha_dir"
  mkdir -p "$linha_dir" "$demo_dir/impressoras"
  # The printers take a stream, as a real one does: the station writes each job to a pipe and
  # whatever it prints is kept, job after job, in the demo folder's printer files.
  local lpt
  linha_pids_impressoras=()
  for lpt in lpt1 lpt2; do
    : >"$demo_dir/impressoras/$lpt"
    mkfifo "$linha_dir/$lpt"
    # Opened for reading and writing, the pipe never ends between the station's jobs.
    cat 0<>"$linha_dir/$lpt" >>"$demo_dir/impressoras/$lpt" &
    linha_pids_impressoras+=($!)
  done

  # The classification workstation (the demo's first row) with its serial reader. The reader
  # it had (an SQL literal: 'U', or NULL) is kept in the demo folder until it is given back, so
  # a run that could not end gets it back on the next scripts/demo.
  linha_estacao=$(linha_psql -tAc "SELECT estacao FROM korva_pcp.parametro_balanca WHERE id_parametro_balanca = 1")
  if [ ! -s "$demo_dir/linha-leitor" ]; then
    linha_psql -tAc "SELECT quote_nullable(tipo_leitor) FROM korva_pcp.parametro_balanca WHERE id_parametro_balanca = 1" \
      >"$demo_dir/linha-leitor"
  fi
  linha_psql -c "UPDATE korva_pcp.parametro_balanca SET tipo_leitor = 'S' WHERE id_parametro_balanca = 1"
  export ClientName=$linha_estacao

  # The traceability service: a simulator on a free loopback port, the registry pointed at it.
  "$build/bin/korva-ecotrace-sim" --port 0 --quiet >"$linha_dir/ecotrace.log" 2>&1 &
  linha_pid_sim=$!
  local url="" i
  for i in $(seq 1 50); do
    # The log is made by the simulator's process, which may not have opened it yet.
    url=$(sed -n 's/^korva-ecotrace-sim: ouvindo em //p' "$linha_dir/ecotrace.log" 2>/dev/null || true)
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || { echo "O simulador de rastreabilidade não abriu: $linha_dir/ecotrace.log" >&2; return 1; }
  local antes
  antes=$(linha_psql -tAc "SELECT url FROM korva_mat.integracao_api WHERE id_integracao_api = 1")
  linha_psql -v antes="$antes" -v depois="$url" <<'SQL'
UPDATE korva_mat.integracao_api SET url = :'depois' WHERE url = :'antes';
UPDATE korva_mat.integracao_recurso
   SET stored_procedure = :'depois' || substr(stored_procedure, length(:'antes') + 1)
 WHERE left(stored_procedure, length(:'antes')) = :'antes';
SQL
  echo "Rastreabilidade: simulador em $url (requisições em $url/_sim/requisicoes)."

  # The day's state before the run, to tell what the run classified.
  linha_classificadas_antes=$(linha_contar_classificadas)

  # The reader: the simulator's pty linked where the port map says COM1 is.
  printf 'COM1=%s\nLPT1=%s\nLPT2=%s\n' "$linha_dir/leitor" "$linha_dir/lpt1" "$linha_dir/lpt2" \
    >"$linha_dir/portas.ini"
  export KORVA_PORTAS="$linha_dir/portas.ini"
  mkfifo "$linha_dir/pacotes"
  "$build/bin/korva-line-sim" --link "$linha_dir/leitor" <"$linha_dir/pacotes" >"$linha_dir/leitor.log" 2>&1 &
  linha_pid_leitor=$!
  for i in $(seq 1 50); do
    [ -e "$linha_dir/leitor" ] && break
    sleep 0.1
  done
  # Holds the fifo open for writing until the stream ends, so the simulator reads to the end.
  exec {linha_fd}>"$linha_dir/pacotes"
}

# Halves of today's company 1 records classified so far (band B counts in per-band mode).
linha_contar_classificadas() {
  linha_psql -tAc "SELECT COALESCE(sum(classificado + CASE WHEN p.utiliza_desclassificacao_banda = 1
                                                          THEN classificado_banda_b ELSE 0 END), 0)
                     FROM korva_pec.registro_abate r
                     JOIN korva_pec.parametros p ON p.codigo_empresa = r.codigo_empresa
                    WHERE r.codigo_empresa = 1
                      AND r.data_abate = (SELECT max(data_abate) FROM korva_pec.registro_abate WHERE codigo_empresa = 1)"
}

# The halves still to classify, in the order the line brings them, with their sequence:
# "0111 B 11", "0112 A 12", "0112 B 12", ...
linha_meias_pendentes() {
  linha_psql -tA -F ' ' -c "
    SELECT left(r.cracha, 4), b.banda, r.sequencia_abate
      FROM korva_pec.registro_abate r
      JOIN korva_pec.parametros p ON p.codigo_empresa = r.codigo_empresa
      CROSS JOIN LATERAL (VALUES ('A', r.classificado),
                                 ('B', CASE WHEN p.utiliza_desclassificacao_banda = 1
                                            THEN r.classificado_banda_b ELSE 1 END)) AS b(banda, feito)
     WHERE r.codigo_empresa = 1
       AND r.data_abate = (SELECT max(data_abate) FROM korva_pec.registro_abate WHERE codigo_empresa = 1)
       AND COALESCE(b.feito, 0) = 0
     ORDER BY r.sequencia_abate, b.banda"
}

# The next N halves the station expects (default 2), read from the database as it is now, one
# "badge band sequence" a line: nothing when the day is all classified.
linha_proximas_leituras() {
  linha_meias_pendentes | sed -n "1,${1:-2}p"
}

# The line's scale, which stands before the station: the carcass of badge $1 (today's, company
# 1) is weighed, both halves, unless it has its weighing already or its lot has one no record
# took yet (the station links the lot's oldest free weighing to the half it classifies, so the
# carcass takes that one). The weights are the scale's for that carcass, the same on every run;
# the weight class is the one its total falls in.
linha_pesar() {
  linha_psql -v cracha="$1" <<'SQL'
INSERT INTO korva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, nome_terminal, local_pesagem_dif, peso1, peso2,
  id_classificacao_pesagem)
SELECT (SELECT COALESCE(max(id_carcaca_pesagem), 0) + 1 FROM korva_pec.carcaca_pesagem),
       r.id_lote_abate, 'BALANCA01', 'A', w.peso1, w.peso2,
       (SELECT c.id_classificacao_pesagem
          FROM korva_pec.classificacao_pesagem c
         WHERE c.codigo_empresa = r.codigo_empresa AND c.id_especie_gado = r.id_especie AND c.ativo = 1
           AND w.peso1 + w.peso2 BETWEEN c.peso_inicial AND c.peso_final
         ORDER BY c.id_classificacao_pesagem
         LIMIT 1)
  FROM korva_pec.registro_abate r
 CROSS JOIN LATERAL (
       -- steers and bulls 128 to 158 kg a half, cows and heifers 104 to 128 kg
       SELECT m.peso1, m.peso1 - 0.450 + (r.sequencia_abate % 3) * 0.300 AS peso2
         FROM (SELECT CASE WHEN r.sexo = 'F' THEN 104 + r.sequencia_abate * 7 % 24
                           ELSE 128 + r.sequencia_abate * 37 % 30 END
                      + (r.sequencia_abate * 53 % 100) * 0.01 AS peso1) m) w
 WHERE r.codigo_empresa = 1
   AND r.data_abate = (SELECT max(data_abate) FROM korva_pec.registro_abate WHERE codigo_empresa = 1)
   AND left(r.cracha, 4) = :'cracha'
   AND r.id_carcaca_pesagem IS NULL
   AND NOT EXISTS (SELECT 1 FROM korva_pec.carcaca_pesagem c
                    WHERE c.id_lote_abate = r.id_lote_abate
                      AND NOT EXISTS (SELECT 1 FROM korva_pec.registro_abate x
                                       WHERE x.id_carcaca_pesagem = c.id_carcaca_pesagem));
SQL
}

# Waits until the station (process $1, or a child of it: a station run under timeout) holds the
# line's reader open, for at most a minute: a station still opening takes no reading yet.
linha_esperar_leitor() {
  local pid=$1 pty p fd
  pty=$(readlink -f "$linha_dir/leitor" 2>/dev/null) || return 0
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || return 0
    for p in "$pid" $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
      for fd in /proc/"$p"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$pty" ] && return 0
      done
    done
    sleep 0.1
  done
}

# Writes the packets to the reader, one per beat (seconds), at most $2 halves (0: all). With the
# station's process id in $3 the stream starts once the station holds its reader, else after
# three seconds.
linha_roteiro() {
  local ritmo=$1 limite=$2 estacao=${3:-} dia ontem n=0 cracha banda anterior="" pesada=""
  dia=$(linha_psql -tAc "SELECT to_char(max(data_abate), 'DDMMYYYY') FROM korva_pec.registro_abate WHERE codigo_empresa = 1")
  ontem=$(linha_psql -tAc "SELECT to_char(max(data_abate)::date - 1, 'DDMMYYYY') FROM korva_pec.registro_abate WHERE codigo_empresa = 1")
  local -a meias
  mapfile -t meias < <(linha_meias_pendentes)
  if [ ${#meias[@]} -eq 0 ]; then
    echo "Todas as meias carcaças do dia já foram classificadas: scripts/demo --reset traz a planta de volta." >&2
  fi
  if [ -n "$estacao" ]; then
    linha_esperar_leitor "$estacao"
  else
    sleep 3  # the station opening
  fi
  enviar() { printf '%s\n' "$1" >&"$linha_fd"; sleep "$ritmo"; }
  for meia in "${meias[@]}"; do
    [ "$limite" -gt 0 ] && [ "$n" -ge "$limite" ] && break
    read -r cracha banda _ <<<"$meia"
    if [ "$cracha" != "$pesada" ]; then
      linha_pesar "$cracha"
      pesada=$cracha
    fi
    case $n in
      2) enviar "$cracha$ontem$banda" ;;        # a label of another slaughter day
      5) enviar "0999$dia$banda" ;;             # a badge the day does not have
      8) [ -n "$anterior" ] && enviar "$anterior" ;;  # the half just classified, read again
      11) enviar "XALTU" ;;                     # the last labels printed again
    esac
    enviar "$cracha$dia$banda"
    anterior="$cracha$dia$banda"
    n=$((n + 1))
  done
  enviar "XALTS"
}

linha_resumo() {
  local depois
  depois=$(linha_contar_classificadas)
  echo
  echo "Resumo da linha:"
  # A line that did not get as far as counting the day has nothing to compare with.
  if [ -n "${linha_classificadas_antes:-}" ]; then
    echo "  Meias carcaças classificadas nesta execução: $((depois - linha_classificadas_antes))"
  fi
  echo "  Mensagens mostradas ao operador:"
  if grep -q '^korva.mensagem: ' "$linha_dir/estacao.log" 2>/dev/null; then
    sed -n 's/^korva.mensagem: //p' "$linha_dir/estacao.log" | sort | uniq -c | sort -rn | sed 's/^/   /'
  else
    echo "    nenhuma"
  fi
  echo "  Etiquetas:"
  local f
  for f in "$demo_dir/impressoras/lpt1" "$demo_dir/impressoras/lpt2"; do
    [ -f "$f" ] || continue
    printf '    %s: %s bytes, %s etiquetas\n' "$f" "$(stat -c %s "$f")" "$(grep -c '\^XZ' "$f" || true)"
  done
  if [ "${linha_previa:-0}" -eq 1 ]; then
    linha_previas
  else
    echo "    Imagens das etiquetas: scripts/demo --linha --previa (ou $build/bin/korva-label-preview ARQUIVO)."
  fi
}

# Pictures of the labels printed (korva-label-preview), in impressoras/previa of the demo
# folder. The tool installs its renderer from the npm registry on first use; whatever fails
# here is said and the run goes on.
linha_previas() {
  local ferramenta="$build/bin/korva-label-preview" saida="$demo_dir/impressoras/previa" lpt log
  if [ ! -x "$ferramenta" ] || ! command -v node >/dev/null; then
    echo "    Imagens das etiquetas: sem $ferramenta ou sem o node (scripts/deps instala o nodejs)."
    return 0
  fi
  echo "    Imagens das etiquetas (korva-label-preview) em $saida:"
  for lpt in lpt1 lpt2; do
    [ -f "$demo_dir/impressoras/$lpt" ] || continue
    log="$linha_dir/previa-$lpt.log"
    # An empty printer file still runs: it clears the pictures of an earlier run.
    if "$ferramenta" "$demo_dir/impressoras/$lpt" --saida "$saida" >"$log" 2>&1; then
      [ -s "$demo_dir/impressoras/$lpt" ] || continue
      printf '      %s: %s PNG (%s-001.png ...)\n' "$lpt" "$(grep -c '\.png  etiqueta ZPL' "$log" || true)" "$lpt"
    else
      echo "      $lpt: imagens não geradas (detalhes em $log):"
      grep -v '^korva-label-preview: instalando' "$log" | grep -v '\.png  \|\.txt  ' | tail -n 4 | sed 's/^/        /'
    fi
  done
}

linha_encerrar() {
  [ -n "${linha_fd:-}" ] && exec {linha_fd}>&- 2>/dev/null
  linha_fd=""
  if [ -n "${linha_pid_leitor:-}" ]; then
    kill "$linha_pid_leitor" 2>/dev/null; wait "$linha_pid_leitor" 2>/dev/null
  fi
  if [ -n "${linha_pid_sim:-}" ]; then
    kill -TERM "$linha_pid_sim" 2>/dev/null; wait "$linha_pid_sim" 2>/dev/null
    echo "  Rastreabilidade:"
    sed -n '/requisições recebidas/,$p' "$linha_dir/ecotrace.log" | sed 's/^korva-ecotrace-sim: /  /; s/^/  /'
  fi
  linha_pid_leitor=""
  linha_pid_sim=""
  local p
  for p in "${linha_pids_impressoras[@]}"; do kill "$p" 2>/dev/null; done
  linha_pids_impressoras=()
  linha_devolver_leitor
}

# The workstation's reader as it was before the line ($demo_dir/linha-leitor, which is removed
# once given back); nothing to do without that file. Says why and returns 1 when it fails.
linha_devolver_leitor() {
  local arquivo="$demo_dir/linha-leitor" antes
  [ -s "$arquivo" ] || return 0
  antes=$(cat "$arquivo")
  # The kept value is an SQL literal ('U' or NULL), made by quote_nullable.
  if linha_psql -v leitor="$antes" <<'SQL'
UPDATE korva_pcp.parametro_balanca SET tipo_leitor = :leitor WHERE id_parametro_balanca = 1;
SQL
  then
    rm -f "$arquivo"
  else
    echo "Não foi possível devolver à estação o leitor que ela tinha antes da linha (tipo_leitor $antes)." >&2
    echo "O próximo scripts/demo tenta de novo; ou: UPDATE korva_pcp.parametro_balanca SET tipo_leitor = $antes WHERE id_parametro_balanca = 1" >&2
    return 1
  fi
}
