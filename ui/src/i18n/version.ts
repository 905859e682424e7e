// The front end's version, from package.json at build time.
export const kAppVersion: string = __APP_VERSION__;
