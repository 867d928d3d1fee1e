// Keeps the graphics driver loaded to the end. Once unloaded, what its globals held would look leaked to the
// leak sanitizer, and from no library that a suppression could name.

extern "C" int dlclose(void* /*library*/) noexcept
{
    return 0;
}
