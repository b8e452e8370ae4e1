200

install-8
