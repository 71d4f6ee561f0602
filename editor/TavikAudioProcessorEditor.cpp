// The editor arrives with its own sources.
