// Nothing of its own: the target exists to compile the test programs' shared precompiled headers.
