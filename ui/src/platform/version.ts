// The application's version, read from the C++ side's constant at build time.
export const kAppVersion: string = __APP_VERSION__;
