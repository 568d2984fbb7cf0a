# Sourced by the speed scripts. searchPositions PROGRAM GO SETUP starts an
# engine, sends it SETUP (UCI lines, "\n" between them), and, once it is
# ready, searches each position of $fens with the GO line ("ucinewgame"
# before each, each after the answer to the one before). Prints "nodes
# milliseconds", the sums of each search's last info line, or nothing when
# the engine refused a setting ("info string ... refused").
searchPositions() {
  local program=$1 go=$2 setup=$3 line nodes=0 time=0 n t
  coproc ENGINE { "$program" 2>/dev/null; }
  printf '%bisready\n' "$setup" >&"${ENGINE[1]}"
  while IFS= read -r line <&"${ENGINE[0]}"; do
    case $line in
      readyok) break ;;
      "info string "*" refused"*)
        printf 'quit\n' >&"${ENGINE[1]}"
        wait "$ENGINE_PID" 2>/dev/null || true
        return ;;
    esac
  done
  while IFS= read -r fen; do
    printf 'ucinewgame\nposition fen %s\nisready\n' "$fen" >&"${ENGINE[1]}"
    while IFS= read -r line <&"${ENGINE[0]}"; do [ "$line" = readyok ] && break; done
    printf '%s\n' "$go" >&"${ENGINE[1]}"
    n=0 t=0
    while IFS= read -r line <&"${ENGINE[0]}"; do
      case $line in
        bestmove*) break ;;
        info*" nodes "*)
          n=$(awk '{ for (i = 1; i < NF; i++) if ($i == "nodes") print $(i + 1) }' <<<"$line")
          t=$(awk '{ for (i = 1; i < NF; i++) if ($i == "time") print $(i + 1) }' <<<"$line") ;;
      esac
    done
    nodes=$((nodes + n))
    time=$((time + t))
  done <<<"$fens"
  printf 'quit\n' >&"${ENGINE[1]}"
  wait "$ENGINE_PID" 2>/dev/null || true
  echo "$nodes $time"
}
