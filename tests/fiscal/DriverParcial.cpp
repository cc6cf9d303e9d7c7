// A library that looks like a fiscal printer driver but has only a few of its operations.

extern "C" {

__attribute__((visibility("default"))) int ecf_DllVersao(void)
{
    return 1020;
}

__attribute__((visibility("default"))) int ecf_Inicializa(const char*, const char*, const char*)
{
    return 1;
}

__attribute__((visibility("default"))) void ecf_Modelo(void) {}

} // extern "C"
