200

install-7
