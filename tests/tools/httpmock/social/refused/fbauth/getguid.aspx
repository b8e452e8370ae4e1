200

install-9
