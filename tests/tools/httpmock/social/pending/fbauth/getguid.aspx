200

install-10
