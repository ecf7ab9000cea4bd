# Sourced by the scripts that start a throwaway server: the search for a
# port nobody listens on on loopback, from $port up to $last_port (both set
# by the caller, which also defines `fail`). Connecting tells only that
# nobody listens: a client socket may still hold the port, so a server that
# cannot bind it is started again on the next one.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
next_free_port() {
  while ! port_free "$port"; do
    port=$((port + 1))
    if [ "$port" -gt "$last_port" ]; then fail "no free port up to $last_port"; fi
  done
}
