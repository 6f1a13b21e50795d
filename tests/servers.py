"""A site on 127.0.0.1 that is not up yet, for the end-to-end tests of a failed load."""
import socket


def unlistened_socket():
    """A socket bound to a port of 127.0.0.1 that nothing listens on yet: every connection to it is
    refused, and the port stays the test's until a site listens on it (DemoSite's home_socket)."""
    bound = socket.socket()
    bound.bind(("127.0.0.1", 0))
    return bound
