// The page and component model: records, ids, numbering, page setup, the tree, template binding
// and the page list operations.
export * from './records';
export * from './ids';
export * from './numbering';
export * from './pageSetup';
export * from './pageTree';
export * from './templateBinding';
export * from './templateFile';
export * from './pageOps';
export * from './componentOps';
export { chooseActivePage, emptyPage, renameOldOverview } from '../../session/project/activePage';
export { kDescriptorVersion, migrateDescriptor, migrationToast } from '../../session/project/descriptor';
