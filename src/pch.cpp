// The precompiled Qt headers of the libraries are built with this empty source.
