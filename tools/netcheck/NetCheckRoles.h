#pragma once

struct SNetCheckOptions;

// The roles of netcheck. Each returns the program's exit status: 0 done,
// 1 a check failed or the role could not run, 2 a bad command line.

// Engine mode 0 (a host): accepts clients, counts and checks what they send.
int RunServerRole(const SNetCheckOptions& options);
// Engine mode 2 (a client on its engine thread): runs the script's commands.
int RunClientRole(const SNetCheckOptions& options);
// Engine mode 1 with a games table (the listing server), or with
// "--listing-client 1" the mode 3 client that writes and queries rows.
int RunListingRole(const SNetCheckOptions& options);

// Engine mode 0 as the proxy coordinator.
int RunCoordinatorRole(const SNetCheckOptions& options);
// Engine mode 1 as a proxy server logged in to a coordinator.
int RunProxyServerRole(const SNetCheckOptions& options);
// Engine mode 2 as a player whose direct route is blocked: asks the coordinator for a forwarding and
// talks through the proxy.
int RunProxyClientRole(const SNetCheckOptions& options);

// A fake UPnP gateway: SSDP answers, descriptions and SOAP answers on 127.0.0.1.
int RunGatewayRole(const SNetCheckOptions& options);
